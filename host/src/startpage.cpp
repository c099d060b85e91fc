#include "startpage.hpp"

#include "json.hpp"

namespace kest {

std::string buildInit(std::string_view templ, const std::optional<std::string>& startDoc) {
  std::string value = "null";
  if (startDoc) {
    if (auto lit = scriptSafeJsonString(*startDoc)) value = std::move(*lit);
  }
  std::string out(templ);
  size_t at = out.find(kInitSlot);
  if (at != std::string::npos) out.replace(at, kInitSlot.size(), value);
  return out;
}

std::string patchStartPage(std::string_view index, std::string_view script) {
  constexpr std::string_view head = "<head>";
  size_t at = index.find(head);
  if (at == std::string_view::npos) return std::string(index);
  std::string out;
  out.reserve(index.size() + script.size() + 48);
  out.append(index.substr(0, at + head.size()));
  out.append("\n<script id=\"fa-desk-init\">");
  out.append(script);
  out.append("</script>");
  out.append(index.substr(at + head.size()));
  return out;
}

}  // namespace kest
