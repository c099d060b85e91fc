// The start page: index.html with the start-up script "fa-desk-init" as the head's first element.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kest {

// The slot of the template that receives the start document.
inline constexpr std::string_view kInitSlot = "__FA_DESK_INIT__";

// The start-up script: the template with its slot filled with the start document as a script-safe
// JSON string literal, or with null when there is none (or it cannot be encoded).
std::string buildInit(std::string_view templ, const std::optional<std::string>& startDoc);

// index.html with the first "<head>" followed by a line feed and <script id="fa-desk-init">script</script>.
// A page without "<head>" comes back unchanged.
std::string patchStartPage(std::string_view index, std::string_view script);

}  // namespace kest
