// The web application's files: the tree carried in the executable, or (test server only) a folder.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kest {

struct TreeFile {
  std::string_view bytes;
  std::string_view type;
  std::shared_ptr<const std::string> owned;  // keeps bytes alive when they were read from disk
};

// Looks up a file by its path relative to the tree ("index.html", "assets/x.js"). Folders, missing
// files and paths with empty, "." or ".." segments are not found.
using FileLookup = std::function<std::optional<TreeFile>(std::string_view path)>;

bool safeTreePath(std::string_view path);

// The tree embedded at build time; empty when the build embedded no files.
FileLookup embeddedTree(std::string* error);

// The files of a folder on disk, read at every request.
FileLookup folderTree(const std::string& dir, std::string* error);

// The start-up script template carried in the executable.
std::string_view deskInitTemplate();

}  // namespace kest
