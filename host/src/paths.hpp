// Where the program keeps its files: the data root and its four folders.
#pragma once

#include <functional>
#include <string>

namespace kest {

// Reads one environment variable; an unset variable reads as "".
using EnvFn = std::function<std::string(const char*)>;

std::string envVar(const char* name);

// The data root "VarnoKest" in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config),
// else in $APPDATA, else the relative path "VarnoKest".
std::string dataRoot(const EnvFn& env = envVar);

struct Folders {
  std::string root, data, backups, logs, webview;
};

Folders foldersOf(const std::string& root);

// Creates the root and the four folders with any missing parents (0755). Failures are left to the
// later writes into them, which fail quietly as well.
void makeFolders(const Folders& f);

std::string joinPath(const std::string& dir, const std::string& name);

}  // namespace kest
