#include "json.hpp"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace kest {

namespace {

// The validator's buffers are several times the text: a parser kept between calls would hold
// more than a hundred megabytes after a large document. Small texts (change sets, settings) reuse
// one parser per thread, whose buffers stay small; a large text gets a parser of its own, whose
// buffers go back to the system when the call ends.
constexpr size_t kKeepParserUpTo = 1 << 20;

simdjson::dom::parser& smallParser() {
  static thread_local simdjson::dom::parser p;
  return p;
}

}  // namespace

bool isValidJson(std::string_view text) {
  simdjson::dom::element root;
  if (text.size() <= kKeepParserUpTo)
    return smallParser().parse(text.data(), text.size(), true).get(root) == simdjson::SUCCESS;
  simdjson::dom::parser own;
  return own.parse(text.data(), text.size(), true).get(root) == simdjson::SUCCESS;
}

std::optional<Handed> handedDocument(std::string_view text, std::string& inner) {
  simdjson::dom::parser own;
  simdjson::dom::parser& p = text.size() <= kKeepParserUpTo ? smallParser() : own;
  simdjson::dom::element root;
  if (p.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) return std::nullopt;
  simdjson::dom::array arr;
  if (root.get_array().get(arr) != simdjson::SUCCESS || arr.size() == 0) return Handed{text};
  for (simdjson::dom::element e : arr)
    if (!e.is_string()) return Handed{text};
  std::string_view first;
  if ((*arr.begin()).get_string().get(first) != simdjson::SUCCESS) return Handed{text};
  bool replace = arr.size() >= 2 && arr.at(1).get_string().value_unsafe() == "replace";
  inner.assign(first);  // copied before the parser is used again
  if (!isValidJson(inner)) return std::nullopt;
  return Handed{inner, replace};
}

std::string_view withoutBom(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

std::string documentFault(std::string_view text, RecordCounts* counts) {
  if (text.empty()) return "0 bytes";
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return "only blanks";
  if (!simdjson::validate_utf8(text.data(), text.size())) return "not UTF-8";
  simdjson::dom::parser own;
  simdjson::dom::parser& p = text.size() <= kKeepParserUpTo ? smallParser() : own;
  simdjson::dom::element root;
  simdjson::error_code err = p.parse(text.data(), text.size(), true).get(root);
  if (err != simdjson::SUCCESS) return std::string("not JSON (") + simdjson::error_message(err) + ")";
  simdjson::dom::object obj;
  if (root.get_object().get(obj) != simdjson::SUCCESS) {
    switch (root.type()) {
      case simdjson::dom::element_type::ARRAY:
        return "a JSON array, not an object";
      case simdjson::dom::element_type::STRING:
        return "a JSON string, not an object";
      case simdjson::dom::element_type::NULL_VALUE:
        return "JSON null, not an object";
      default:
        return "a JSON value that is not an object";
    }
  }
  if (counts) {
    counts->clear();
    for (auto field : obj) {
      simdjson::dom::array arr;
      if (field.value.get_array().get(arr) == simdjson::SUCCESS)
        (*counts)[std::string(field.key)] = arr.size();
    }
  }
  return "";
}

bool lostEverywhere(const RecordCounts& before, const RecordCounts& now) {
  size_t had = 0, kept = 0;
  for (const auto& [key, n] : before) {
    if (n == 0) continue;
    auto it = now.find(key);
    size_t m = it == now.end() ? 0 : it->second;
    if (m >= n) return false;
    had += n;
    kept += m;
  }
  return had - kept > 1;
}

namespace {

// The encoder's output made safe inside a <script> element.
std::string scriptSafe(const std::string& enc) {
  std::string out;
  out.reserve(enc.size() + enc.size() / 16);
  for (size_t i = 0; i < enc.size(); ++i) {
    char c = enc[i];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (c == '\xE2' && i + 2 < enc.size() && enc[i + 1] == '\x80' &&
               (enc[i + 2] == '\xA8' || enc[i + 2] == '\xA9')) {
      out += enc[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// The same literal for text that is known to be valid UTF-8: a start document of tens of megabytes
// is encoded while the program starts, so this measures the output first and then writes it in
// place, without growing a string. Escapes exactly what the encoder above escapes (quote,
// backslash, control characters as \b \f \n \r \t or \u00XX) plus the script-safe set.
enum Esc : unsigned char { kCopy, kShort, kUnicode, kMaybeSeparator };

constexpr std::array<unsigned char, 256> escTable() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = kUnicode;
  for (unsigned char c : {'"', '\\', '\b', '\f', '\n', '\r', '\t'}) t[c] = kShort;
  for (unsigned char c : {'<', '>', '&'}) t[c] = kUnicode;
  t[0xE2] = kMaybeSeparator;
  return t;
}

bool isSeparator(const unsigned char* p, const unsigned char* end) {
  return end - p >= 3 && p[1] == 0x80 && (p[2] == 0xA8 || p[2] == 0xA9);
}

std::string fastLiteral(std::string_view text) {
  static constexpr std::array<unsigned char, 256> esc = escTable();
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  size_t size = text.size() + 2;
  for (const unsigned char* p = begin; p < end; ++p) {
    switch (esc[*p]) {
      case kShort:
        size += 1;
        break;
      case kUnicode:
        size += 5;
        break;
      case kMaybeSeparator:
        if (isSeparator(p, end)) size += 3, p += 2;
        break;
      default:
        break;
    }
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string out(size, '\0');
  char* o = out.data();
  *o++ = '"';
  for (const unsigned char* p = begin; p < end; ++p) {
    unsigned char c = *p;
    switch (esc[c]) {
      case kCopy:
        *o++ = static_cast<char>(c);
        break;
      case kShort: {
        *o++ = '\\';
        *o++ = c == '"'    ? '"'
               : c == '\\' ? '\\'
               : c == '\b' ? 'b'
               : c == '\f' ? 'f'
               : c == '\n' ? 'n'
               : c == '\r' ? 'r'
                           : 't';
        break;
      }
      case kUnicode: {
        const char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        o = std::copy(u, u + 6, o);
        break;
      }
      case kMaybeSeparator:
        if (isSeparator(p, end)) {
          const char u[6] = {'\\', 'u', '2', '0', '2', p[2] == 0xA8 ? '8' : '9'};
          o = std::copy(u, u + 6, o);
          p += 2;
        } else {
          *o++ = static_cast<char>(c);
        }
        break;
    }
  }
  *o++ = '"';
  return out;
}

}  // namespace

std::optional<std::string> scriptSafeJsonString(std::string_view text) {
  if (simdjson::validate_utf8(text.data(), text.size())) return fastLiteral(text);
  return scriptSafeByEncoder(text);
}

std::optional<std::string> scriptSafeByEncoder(std::string_view text) {
  std::string enc;
  try {
    enc = nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (...) {
    return std::nullopt;
  }
  return scriptSafe(enc);
}

}  // namespace kest
