/*
 * Looks files up by relative path in two ways, both handed out as FileLookup callables: a binary
 * search over the table compiled into the executable, or a folder read from disk on each call. The
 * disk form refuses unsafe paths first and returns a shared owner with the bytes so the views stay
 * valid.
 */
#include "filetree.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "embedded.hpp"
#include "mime.hpp"
#include "paths.hpp"

namespace kest {

bool safeTreePath(std::string_view path) {
  if (path.empty()) return false;
  size_t start = 0;
  // Running while start <= size makes a trailing slash yield an empty last segment, which is
  // refused; "a//b" fails on its empty middle segment.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == ".." || seg.find('\\') != std::string_view::npos ||
        seg.find('\0') != std::string_view::npos)
      return false;
    start = end + 1;
  }
  return true;
}

FileLookup embeddedTree(std::string* error) {
  if (embedded::kFileCount == 0) {
    if (error) *error = "the embedded application tree is empty";
    return nullptr;
  }
  return [](std::string_view path) -> std::optional<TreeFile> {
    const embedded::Entry* begin = embedded::kFiles;
    const embedded::Entry* end = embedded::kFiles + embedded::kFileCount;
    // Needs kFiles sorted by path in byte order, as the generator's std::sort writes it.
    auto it = std::lower_bound(begin, end, path,
                               [](const embedded::Entry& e, std::string_view p) { return e.path < p; });
    if (it == end || it->path != path) return std::nullopt;
    return TreeFile{it->bytes, it->type, nullptr};
  };
}

FileLookup folderTree(const std::string& dir, std::string* error) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = "open " + dir + ": not a folder";
    return nullptr;
  }
  return [dir](std::string_view path) -> std::optional<TreeFile> {
    if (!safeTreePath(path)) return std::nullopt;
    std::string full = joinPath(dir, std::string(path));
    struct stat fst;
    if (::stat(full.c_str(), &fst) != 0 || !S_ISREG(fst.st_mode)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    auto data =
        std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // bytes views the string held by owned; copies of TreeFile share that string.
    return TreeFile{*data, contentTypeFor(path), data};
  };
}

std::string_view deskInitTemplate() { return embedded::kDeskInit; }

}  // namespace kest
