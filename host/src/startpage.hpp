// The start page: index.html with the start-up script "fa-desk-init" as the head's first element.
#pragma once

#include <string>
#include <string_view>

namespace kest {

// index.html with the first "<head>" followed by a line feed, <script id="fa-desk-init">script</script>
// and `after`. A page without "<head>" comes back unchanged.
std::string patchStartPage(std::string_view index, std::string_view script, std::string_view after = {});

}  // namespace kest
