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

// A large text is checked by one pass that needs no memory besides a stack of open containers:
// the validator's buffers (several times the text) were most of the start's time on a large
// document, first-touch page faults of fresh memory. The same grammar as the validator (RFC 8259,
// at most kMaxDepth nested containers, UTF-8 checked apart); what it finds out on the way is
// kept for documentFault: the kind of the root value and the length of each top-level array.
constexpr size_t kMaxDepth = 1024;

struct Scan {
  bool ok = false;
  char root = 0;          // '{', '[', '"', 'n' (null), 'v' (another value)
  bool plainKeys = true;  // no top-level key holds an escape
  RecordCounts counts;    // filled only when asked
};

bool isWsByte(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// s[i] is the opening quote; the index after the closing one, or npos.
size_t scanString(std::string_view s, size_t i, bool* escaped) {
  for (++i; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"') return i + 1;
    if (c < 0x20) return std::string_view::npos;
    if (c != '\\') continue;
    *escaped = true;
    if (++i >= s.size()) return std::string_view::npos;
    switch (s[i]) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        break;
      case 'u':
        if (i + 4 >= s.size() || !isHex(s[i + 1]) || !isHex(s[i + 2]) || !isHex(s[i + 3]) || !isHex(s[i + 4]))
          return std::string_view::npos;
        i += 4;
        break;
      default:
        return std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

// s[i] starts a number; the index after it, or npos.
size_t scanNumber(std::string_view s, size_t i) {
  size_t n = s.size();
  if (i < n && s[i] == '-') ++i;
  if (i >= n) return std::string_view::npos;
  if (s[i] == '0') {
    ++i;
  } else if (isDigit(s[i])) {
    while (i < n && isDigit(s[i])) ++i;
  } else {
    return std::string_view::npos;
  }
  if (i < n && s[i] == '.') {
    if (++i >= n || !isDigit(s[i])) return std::string_view::npos;
    while (i < n && isDigit(s[i])) ++i;
  }
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= n || !isDigit(s[i])) return std::string_view::npos;
    while (i < n && isDigit(s[i])) ++i;
  }
  return i;
}

Scan scanJson(std::string_view s, bool wantCounts) {
  Scan r;
  if (!simdjson::validate_utf8(s.data(), s.size())) return r;
  const size_t n = s.size();
  std::string open;         // the open containers, '{' or '['
  std::string key;          // the top-level key whose value is being read
  size_t* count = nullptr;  // the element count of the top-level array being read
  size_t i = 0;
  auto ws = [&] {
    while (i < n && isWsByte(s[i])) ++i;
  };
  enum { Value, Key, After } at = Value;
  ws();
  while (true) {
    if (at == Key) {
      ws();
      if (i >= n || s[i] != '"') return r;
      bool escaped = false;
      size_t e = scanString(s, i, &escaped);
      if (e == std::string_view::npos) return r;
      if (open.size() == 1) {
        key.assign(s.substr(i + 1, e - i - 2));
        if (escaped) r.plainKeys = false;
      }
      i = e;
      ws();
      if (i >= n || s[i] != ':') return r;
      ++i;
      ws();
      at = Value;
      continue;
    }
    if (at == Value) {
      if (i >= n) return r;
      char c = s[i];
      if (open.empty()) r.root = c == '{' || c == '[' || c == '"' ? c : c == 'n' ? 'n' : 'v';
      // an element of a top-level array
      if (open.size() == 2 && open[0] == '{' && open[1] == '[' && count) ++*count;
      if (c == '{' || c == '[') {
        if (open.size() >= kMaxDepth) return r;
        open.push_back(c);
        if (wantCounts && c == '[' && open.size() == 2 && open[0] == '{') count = &(r.counts[key] = 0);
        ++i;
        ws();
        if (i < n && s[i] == (c == '{' ? '}' : ']')) {
          open.pop_back();
          ++i;
          at = After;
        } else {
          at = c == '{' ? Key : Value;
        }
        continue;
      }
      size_t e;
      if (c == '"') {
        bool escaped = false;
        e = scanString(s, i, &escaped);
      } else if (c == '-' || isDigit(c)) {
        e = scanNumber(s, i);
      } else if (s.substr(i, 4) == "true" || s.substr(i, 4) == "null") {
        e = i + 4;
      } else if (s.substr(i, 5) == "false") {
        e = i + 5;
      } else {
        return r;
      }
      if (e == std::string_view::npos) return r;
      i = e;
      at = After;
      continue;
    }
    // After a value: the end of the text, a comma, or the end of the open container.
    ws();
    if (open.empty()) {
      r.ok = i == n;
      return r;
    }
    if (i >= n) return r;
    char top = open.back();
    if (s[i] == ',') {
      ++i;
      ws();
      at = top == '{' ? Key : Value;
    } else if (s[i] == (top == '{' ? '}' : ']')) {
      if (open.size() == 2 && top == '[') count = nullptr;
      open.pop_back();
      ++i;
    } else {
      return r;
    }
  }
}

}  // namespace

bool isValidJson(std::string_view text) {
  simdjson::dom::element root;
  if (text.size() <= kKeepParserUpTo)
    return smallParser().parse(text.data(), text.size(), true).get(root) == simdjson::SUCCESS;
  return scanJson(text, false).ok;
}

std::optional<Handed> handedDocument(std::string_view text, std::string& inner) {
  // A large document handed over whole (an object, not the array form) needs the check only.
  if (text.size() > kKeepParserUpTo && text.find_first_not_of(" \t\r\n") != std::string_view::npos &&
      text[text.find_first_not_of(" \t\r\n")] == '{') {
    if (!scanJson(text, false).ok) return std::nullopt;
    return Handed{text};
  }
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
  if (text.size() > kKeepParserUpTo) {
    // A large business document is read by the bounded check; anything else (a damaged file) by
    // the validator below, for its reason.
    Scan scan = scanJson(text, counts != nullptr);
    if (scan.ok && scan.root == '{' && scan.plainKeys) {
      if (counts) *counts = std::move(scan.counts);
      return "";
    }
  }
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
