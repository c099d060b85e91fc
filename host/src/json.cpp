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

std::optional<std::string> scriptSafeJsonString(std::string_view text) {
  std::string enc;
  try {
    enc = nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (...) {
    return std::nullopt;
  }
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

}  // namespace kest
