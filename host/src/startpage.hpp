// The start page: index.html with the start-up script "fa-desk-init" as the head's first element.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kest {

// The slot of the template that receives the start document.
inline constexpr std::string_view kInitSlot = "__FA_DESK_INIT__";

// What the start page carries for the start-up script.
struct StartInit {
  // the template with its slot filled with true when a start document follows, else false
  std::string script;
  // empty, or the start document as a script-safe JSON string literal in a data block
  // (<script type="application/json" id="fa-desk-doc">) followed by the call that restores it.
  // A data block is only scanned by the page, while a string literal of many megabytes inside a
  // script is compiled, which takes seconds.
  std::string docBlock;
};

// The start-up script and its data block; no document (or one that cannot be encoded) gives no block.
StartInit buildInit(std::string_view templ, const std::optional<std::string>& startDoc);

// index.html with the first "<head>" followed by a line feed, <script id="fa-desk-init">script</script>
// and `after`. A page without "<head>" comes back unchanged.
std::string patchStartPage(std::string_view index, std::string_view script, std::string_view after = {});

}  // namespace kest
