// The start page: index.html with the start-up script "fa-desk-init" as the head's first element.
#pragma once

#include <string>
#include <string_view>

namespace kest {

// index.html with the first "<head>" followed by a line feed, <script id="fa-desk-init">script</script>
// and `after`. A page without "<head>" comes back unchanged.
std::string patchStartPage(std::string_view index, std::string_view script, std::string_view after = {});

// The slot of the start-up script that receives the notice of a damaged state file.
inline constexpr std::string_view kDamagedSlot = "__FA_DESK_DAMAGED__";

// The start-up script with its slot filled: the notice (JSON) made safe inside a script element, or
// null when `damaged` is empty.
std::string deskInitScript(std::string_view templ, std::string_view damaged);

// The Content-Security-Policy of a start page: its own origin only, pictures and fonts also from
// data: and blob: addresses; requests (connect-src) also to http(s) addresses, for the factory
// server whose address the owner sets on the device (the page's local backend refuses every other
// outside request, and nothing else may load from outside); inline scripts only by the SHA-256
// hash of each inline script of this page (data blocks excepted); inline styles allowed.
std::string contentPolicy(std::string_view page);

}  // namespace kest
