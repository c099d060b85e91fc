// The keeper never replaces the factory's records by fewer, answers every failed write as such and
// logs it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "keeper.hpp"
#include "paths.hpp"
#include "testutil.hpp"

namespace kest {
namespace {

using testing::exists;
using testing::readText;
using testing::TempDir;
using testing::writeText;

constexpr std::time_t kDay1 = 1768478709;  // 2026-01-15, midday UTC

class Guard : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    makeFolders(foldersOf(tmp.path()));
    target = {tmp / "data/state.json", tmp / "backups"};
  }
  std::unique_ptr<DocKeeper> keeper() {
    auto k = std::make_unique<DocKeeper>(target, EventLog(tmp / "logs"), KeepOptions{64, {}, false});
    k->open(kDay1);
    return k;
  }
  std::string copy() const { return tmp / "backups/state-2026-01-15.json"; }
  std::string log() { return readText(tmp / "logs/app.log"); }

  TempDir tmp;
  SaveTarget target;
};

TEST_F(Guard, NoSaveReplacesTheRecordsOfEveryCollectionWithFewerUnlessAskedTo) {
  struct Case {
    const char* before;  // the document state.json holds
    std::string handed;
    bool written;
  };
  const std::string three =
      "{\"customers\":[{\"id\":1},{\"id\":2},{\"id\":3}],\"invoices\":[{\"id\":4},{\"id\":5}],\"next\":9}";
  const Case cases[] = {
      {three.c_str(), "{}", false},                                                      // everything gone
      {three.c_str(), "{\"customers\":[],\"invoices\":[],\"next\":9}", false},           // emptied
      {three.c_str(), "{\"customers\":[{\"id\":1}],\"invoices\":[{\"id\":4}]}", false},  // cut short
      {three.c_str(), "[\"{}\",\"replace\"]", true},                                     // a restore
      {three.c_str(), "{\"customers\":[{\"id\":1},{\"id\":2}],\"invoices\":[{\"id\":4},{\"id\":5}]}",
       true},                                                                            // one record deleted
      {three.c_str(), "{\"customers\":[],\"invoices\":[{\"id\":4},{\"id\":5}]}", true},  // one section
      {"{\"customers\":[{\"id\":1},{\"id\":2}]}", "{\"customers\":[{\"id\":1}]}", true},  // the last but one
      {"{\"customers\":[{\"id\":1},{\"id\":2}]}", "{\"customers\":[]}", false},
      {"{\"customers\":[{\"id\":1}]}", "{}", true},  // one record is all there was
      {nullptr, "{}", true},                         // no state file
      {three.c_str(), "[1,2]", false},               // not an object
      {three.c_str(), "null", false},
  };
  for (const Case& c : cases) {
    ::unlink(target.stateFile.c_str());
    ::unlink(copy().c_str());
    if (c.before) writeText(target.stateFile, c.before);
    auto k = keeper();
    HandOver h = k->hand(c.handed, kDay1);
    EXPECT_EQ(h.ok, c.written) << c.handed << " over " << (c.before ? c.before : "(none)") << ": " << h.error;
    if (!c.written) {
      EXPECT_EQ(readText(target.stateFile), c.before);
      EXPECT_FALSE(exists(copy())) << "the day's copy follows the same rule";
    }
  }
}

TEST_F(Guard, AChangeSetThatLosesRecordsInEveryCollectionIsRefusedAndOneThatKeepsACollectionIsNot) {
  writeText(
      target.stateFile,
      "{\"customers\":[{\"id\":1},{\"id\":2}],\"types\":[{\"id\":3},{\"id\":4}],\"cashbook\":[{\"id\":5}],"
      "\"next\":6}");
  auto k = keeper();
  auto change = [&](const std::string& coll) {
    return "{\"kestChange\":1,\"base\":" + std::to_string(k->current()->second) +
           ",\"keys\":[\"customers\",\"types\",\"cashbook\",\"next\"],\"set\":{},\"coll\":" + coll + "}";
  };
  const std::string before = readText(target.stateFile);
  HandOver bad = k->hand(change("{\"customers\":{\"put\":[],\"del\":[1,2]},\"types\":{\"put\":[],\"del\":[3]}"
                                ",\"cashbook\":{\"put\":[],"
                                "\"del\":[5]}}"),
                         kDay1);
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("fewer records in every collection"), std::string::npos) << bad.error;
  EXPECT_EQ(k->current()->first, before) << "the kept document did not change";
  // Two whole collections emptied while the cash book keeps its record: a section delete, saved.
  HandOver two = k->hand(
      change("{\"customers\":{\"put\":[],\"del\":[1,2]},\"types\":{\"put\":[],\"del\":[3,4]}}"), kDay1);
  EXPECT_TRUE(two.ok) << two.error;
  EXPECT_NE(log().find(" SAVE-REFUSED the change leaves fewer records"), std::string::npos) << log();
}

TEST_F(Guard, FailuresAreAnsweredAndLoggedOnceUntilASaveSucceeds) {
  writeText(target.stateFile, "{\"old\":1}");
  auto k = keeper();
  ASSERT_EQ(::mkdir((target.stateFile + ".tmp").c_str(), 0755), 0);  // the temporary file cannot be made
  for (int i = 0; i < 3; ++i) {
    HandOver h = k->hand("{\"new\":1}", kDay1);
    EXPECT_FALSE(h.ok);
    EXPECT_NE(h.error.find("state.json.tmp"), std::string::npos) << h.error;
  }
  ::rmdir((target.stateFile + ".tmp").c_str());
  EXPECT_TRUE(k->hand("{\"new\":2}", kDay1).ok);
  EXPECT_FALSE(k->hand("[1]", kDay1).ok);
  std::string text = log();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_NE(text.find(" FS-ERR open " + target.stateFile + ".tmp: Is a directory\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find(" SAVE-REFUSED the document is a JSON array, not an object\n"), std::string::npos)
      << text;
}

// Root is not stopped by permission bits: these cases need a small file system of their own.
class FullOrReadOnlyDisk : public Guard {
 protected:
  void SetUp() override {
    Guard::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    disk = std::make_unique<testing::SmallDisk>(tmp / "data", 64 * 1024);
    if (!disk->ok()) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    writeText(target.stateFile, "{\"customers\":[{\"id\":1}]}");
  }
  std::unique_ptr<testing::SmallDisk> disk;
};

TEST_F(FullOrReadOnlyDisk, AReadOnlyFolderAnswersFailureAndLeavesTheOldFile) {
  auto k = keeper();
  ASSERT_TRUE(disk->readOnly(true));
  HandOver h = k->hand("{\"customers\":[{\"id\":1},{\"id\":2}]}", kDay1);
  EXPECT_FALSE(h.ok);
  EXPECT_NE(h.error.find("Read-only file system"), std::string::npos) << h.error;
  EXPECT_EQ(readText(target.stateFile), "{\"customers\":[{\"id\":1}]}");
  EXPECT_NE(log().find(" FS-ERR open "), std::string::npos);
  // Writable again: the same hand-over goes through.
  ASSERT_TRUE(disk->readOnly(false));
  EXPECT_TRUE(k->hand("{\"customers\":[{\"id\":1},{\"id\":2}]}", kDay1).ok);
  EXPECT_EQ(readText(target.stateFile), "{\"customers\":[{\"id\":1},{\"id\":2}]}");
}

TEST_F(FullOrReadOnlyDisk, AFullDiskAnswersFailureAndLeavesTheOldFile) {
  auto k = keeper();
  std::string big = "{\"customers\":[" + std::string(100 * 1024, ' ') + "{\"id\":1},{\"id\":2}]}";
  HandOver h = k->hand(big, kDay1);
  EXPECT_FALSE(h.ok);
  EXPECT_NE(h.error.find("No space left on device"), std::string::npos) << h.error;
  EXPECT_EQ(readText(target.stateFile), "{\"customers\":[{\"id\":1}]}");
  EXPECT_FALSE(exists(target.stateFile + ".tmp")) << "the partial file gives its space back";
  EXPECT_TRUE(k->hand("{\"customers\":[{\"id\":1},{\"id\":2}]}", kDay1).ok);
}

}  // namespace
}  // namespace kest
