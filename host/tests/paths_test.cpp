/*
 * Checks how the data root is chosen from environment variables and how the folder set under that
 * root is laid out and created. dataRoot is handed a lookup lambda instead of the real
 * environment, so each case supplies its own variables. foldersOf only derives the paths, and
 * makeFolders creates them on disk.
 */
#include "paths.hpp"

#include <gtest/gtest.h>

#include <map>

#include "testutil.hpp"

namespace kest {
namespace {

using testing::TempDir;

TEST(DataRoot, FollowsTheConfigurationFolderThenAppDataThenTheWorkingDirectory) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string root;
  };
  const Case cases[] = {
      {{{"XDG_CONFIG_HOME", "/x/cfg"}, {"HOME", "/home/u"}, {"APPDATA", "/a"}}, "/x/cfg/VarnoKest"},
      {{{"HOME", "/home/u"}, {"APPDATA", "/a"}}, "/home/u/.config/VarnoKest"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u/"}}, "/home/u/.config/VarnoKest"},
      // A relative XDG_CONFIG_HOME is not a valid setting.
      {{{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u"}}, "/home/u/.config/VarnoKest"},
      {{{"APPDATA", "/roaming"}}, "/roaming/VarnoKest"},
      {{{"XDG_CONFIG_HOME", "cfg"}, {"APPDATA", "/roaming"}}, "/roaming/VarnoKest"},
      {{}, "VarnoKest"},
      {{{"HOME", ""}, {"APPDATA", ""}}, "VarnoKest"},
  };
  for (const Case& c : cases) {
    // Stands in for the environment. A variable the case leaves out reads as an empty string, the
    // same as one set to empty, so the last two cases both fall through to the bare relative name.
    auto env = [&](const char* name) {
      auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    };
    EXPECT_EQ(dataRoot(env), c.root);
  }
}

TEST(Folders, AreCreatedWithTheirMissingParents) {
  TempDir tmp;
  Folders f = foldersOf(tmp / "a/b/VarnoKest");
  EXPECT_EQ(f.data, tmp / "a/b/VarnoKest/data");
  EXPECT_EQ(f.webview, tmp / "a/b/VarnoKest/webview");
  makeFolders(f);
  // Every folder, the intermediate parents included, must exist as a directory with mode 0755.
  for (const std::string& d : {f.root, f.data, f.backups, f.logs, f.webview}) {
    struct stat st;
    ASSERT_EQ(::stat(d.c_str(), &st), 0) << d;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0755u) << d;
  }
  // Running it again over folders that already exist must not fail the test.
  makeFolders(f);  // a second start finds them there
}

TEST(Folders, RelativeRootLandsInTheWorkingDirectory) {
  TempDir tmp;
  // getcwd with a null buffer and size 0 allocates the path itself, which is why it is released
  // with free once the directory is restored.
  char* cwd = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(tmp.path().c_str()), 0);
  makeFolders(foldersOf("VarnoKest"));
  EXPECT_TRUE(testing::exists(tmp / "VarnoKest/logs"));
  ASSERT_EQ(::chdir(cwd), 0);
  std::free(cwd);
}

}  // namespace
}  // namespace kest
