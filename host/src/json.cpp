#include "json.hpp"

#include <simdjson.h>

#include <nlohmann/json.hpp>

namespace kest {

namespace {

// One parser per thread keeps its buffers between calls: a large document is validated on every
// save, and reusing the buffers saves their allocation each time.
simdjson::dom::parser& parser() {
  static thread_local simdjson::dom::parser p;
  return p;
}

}  // namespace

bool isValidJson(std::string_view text) {
  simdjson::dom::element root;
  return parser().parse(text.data(), text.size(), true).get(root) == simdjson::SUCCESS;
}

std::optional<std::string_view> handedDocument(std::string_view text, std::string& inner) {
  simdjson::dom::element root;
  if (parser().parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) return std::nullopt;
  simdjson::dom::array arr;
  if (root.get_array().get(arr) != simdjson::SUCCESS || arr.size() == 0) return text;
  for (simdjson::dom::element e : arr)
    if (!e.is_string()) return text;
  std::string_view first;
  if ((*arr.begin()).get_string().get(first) != simdjson::SUCCESS) return text;
  inner.assign(first);  // copied before the parser is used again
  if (!isValidJson(inner)) return std::nullopt;
  return std::string_view(inner);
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

// The same literal for text that is known to be valid UTF-8, in one pass: a start document of
// tens of megabytes is encoded while the program starts. Escapes exactly what the encoder above
// escapes (quote, backslash, control characters, as \b \f \n \r \t or \u00XX) plus the
// script-safe set.
std::string fastLiteral(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 2);
  out += '"';
  const char* p = text.data();
  const char* end = p + text.size();
  const char* run = p;
  auto flush = [&](const char* upTo) { out.append(run, static_cast<size_t>(upTo - run)); };
  while (p < end) {
    unsigned char c = static_cast<unsigned char>(*p);
    const char* esc = nullptr;
    char buf[7];
    size_t len = 1;
    if (c >= 0x20 && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&' && c != 0xE2) {
      ++p;
      continue;
    }
    switch (c) {
      case '"':
        esc = "\\\"";
        break;
      case '\\':
        esc = "\\\\";
        break;
      case '\b':
        esc = "\\b";
        break;
      case '\f':
        esc = "\\f";
        break;
      case '\n':
        esc = "\\n";
        break;
      case '\r':
        esc = "\\r";
        break;
      case '\t':
        esc = "\\t";
        break;
      case '<':
        esc = "\\u003c";
        break;
      case '>':
        esc = "\\u003e";
        break;
      case '&':
        esc = "\\u0026";
        break;
      case 0xE2:
        if (end - p >= 3 && p[1] == '\x80' && (p[2] == '\xA8' || p[2] == '\xA9')) {
          esc = p[2] == '\xA8' ? "\\u2028" : "\\u2029";
          len = 3;
        }
        break;
      default:  // other control characters
        buf[0] = '\\', buf[1] = 'u', buf[2] = '0', buf[3] = '0', buf[4] = hex[c >> 4], buf[5] = hex[c & 15];
        buf[6] = '\0';
        esc = buf;
    }
    if (!esc) {
      ++p;
      continue;
    }
    flush(p);
    out += esc;
    p += len;
    run = p;
  }
  flush(p);
  out += '"';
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
