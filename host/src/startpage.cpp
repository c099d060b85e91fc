#include "startpage.hpp"

namespace kest {

std::string patchStartPage(std::string_view index, std::string_view script, std::string_view after) {
  constexpr std::string_view head = "<head>";
  size_t at = index.find(head);
  if (at == std::string_view::npos) return std::string(index);
  std::string out;
  out.reserve(index.size() + script.size() + after.size() + 48);
  out.append(index.substr(0, at + head.size()));
  out.append("\n<script id=\"fa-desk-init\">");
  out.append(script);
  out.append("</script>");
  out.append(after);
  out.append(index.substr(at + head.size()));
  return out;
}

}  // namespace kest
