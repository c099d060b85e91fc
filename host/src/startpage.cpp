#include "startpage.hpp"

#include "json.hpp"

namespace kest {

StartInit buildInit(std::string_view templ, const std::optional<std::string>& startDoc) {
  StartInit init;
  if (startDoc) {
    if (auto lit = scriptSafeJsonString(*startDoc)) {
      constexpr std::string_view open = "<script type=\"application/json\" id=\"fa-desk-doc\">";
      constexpr std::string_view close =
          "</script><script>window.__faDeskRestore&&window.__faDeskRestore()</script>";
      init.docBlock.reserve(open.size() + lit->size() + close.size());
      init.docBlock.append(open).append(*lit).append(close);
    }
  }
  init.script = std::string(templ);
  size_t at = init.script.find(kInitSlot);
  if (at != std::string::npos)
    init.script.replace(at, kInitSlot.size(), init.docBlock.empty() ? "false" : "true");
  return init;
}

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
