#pragma once

#include <string>
#include <string_view>

namespace kest {

// The content type the server sends for a file, by its extension.
std::string_view contentTypeFor(std::string_view path);

}  // namespace kest
