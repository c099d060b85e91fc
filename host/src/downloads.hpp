// Where a download the page starts is saved: never over a file already there.
#pragma once

#include <functional>
#include <string>

namespace kest {

// A safe file name from the name a download suggests: the last path segment, with control characters
// and slashes replaced; "download" when nothing is left.
std::string downloadFileName(const std::string& suggested);

// dir/name, or the first free of dir/"stem (1).ext", "stem (2).ext", ... when that is taken.
std::string freeDownloadPath(const std::string& dir, const std::string& name,
                             const std::function<bool(const std::string&)>& exists);

}  // namespace kest
