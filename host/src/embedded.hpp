// The table the build generates from the web application's build output.
#pragma once

#include <cstddef>
#include <string_view>

namespace kest::embedded {

struct Entry {
  std::string_view path;  // relative to the tree, sorted
  std::string_view bytes;
  std::string_view type;
};

extern const Entry kFiles[];
extern const std::size_t kFileCount;
extern const std::string_view kDeskInit;

}  // namespace kest::embedded
