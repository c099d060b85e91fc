#include "downloads.hpp"

#include "paths.hpp"

namespace kest {

std::string downloadFileName(const std::string& suggested) {
  std::string name = suggested;
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20) c = '-';
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}

std::string freeDownloadPath(const std::string& dir, const std::string& name,
                             const std::function<bool(const std::string&)>& exists) {
  std::string path = joinPath(dir, name);
  if (!exists(path)) return path;
  // The number goes before the last extension ("report (1).pdf"); a name that starts with its only
  // dot has no extension.
  size_t dot = name.rfind('.');
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  std::string stem = name.substr(0, dot), ext = name.substr(dot);
  for (int n = 1;; ++n) {
    path = joinPath(dir, stem + " (" + std::to_string(n) + ")" + ext);
    if (!exists(path)) return path;
  }
}

}  // namespace kest
