#include "paths.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace kest {

std::string envVar(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

namespace {

// The user's configuration folder, or "" when it cannot be determined. A relative
// XDG_CONFIG_HOME is not a valid setting and is passed over.
std::string configDir(const EnvFn& env) {
  std::string xdg = env("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  std::string home = env("HOME");
  if (!home.empty()) return joinPath(home, ".config");
  return "";
}

void makeDirs(const std::string& path) {
  if (path.empty()) return;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
        // A missing parent we cannot create: the deeper levels fail as well.
      }
    }
  }
}

}  // namespace

std::string dataRoot(const EnvFn& env) {
  std::string base = configDir(env);
  if (base.empty()) base = env("APPDATA");
  if (base.empty()) return "VarnoKest";
  return joinPath(base, "VarnoKest");
}

Folders foldersOf(const std::string& root) {
  return {root, joinPath(root, "data"), joinPath(root, "backups"), joinPath(root, "logs"),
          joinPath(root, "webview")};
}

void makeFolders(const Folders& f) {
  for (const std::string* p : {&f.root, &f.data, &f.backups, &f.logs, &f.webview}) makeDirs(*p);
}

}  // namespace kest
