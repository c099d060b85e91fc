/*
 * Exercises saveHandedText, which checks text handed over by the page, picks which JSON to keep,
 * replaces the state file through a ".tmp" sibling and starts a copy per day in the backups
 * folder. SaveResult reports validity, each write and an error separately, and the tests match
 * each flag against the files left on disk. Failures are forced by putting folders where files
 * should go. writeDurably, the writer underneath, is tested on its own, including a DocStore
 * snapshot written in pieces and a write cut short by a file size limit.
 */
#include "save.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "paths.hpp"
#include "testutil.hpp"

namespace kest {
namespace {

using testing::exists;
using testing::readText;
using testing::TempDir;
using testing::writeText;

constexpr std::time_t kDay1 = 1768478709;  // 2026-01-15, midday UTC
constexpr std::time_t kDay = 86400;

class SaveHandler : public ::testing::Test {
 protected:
  // The day copy's name follows the local calendar day, so the zone is pinned before any save;
  // otherwise kDay1 could fall on another date.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    makeFolders(foldersOf(tmp.path()));
    // makeFolders has created data and backups under the temp root, so both paths of the target
    // have existing parents.
    target = {tmp / "data/state.json", tmp / "backups"};
  }
  std::string copy(std::time_t t) const { return tmp / ("backups/" + dayCopyName(t)); }

  TempDir tmp;
  SaveTarget target;
};

TEST_F(SaveHandler, ValidDocumentReplacesTheStateFileAndStartsTheDaysCopy) {
  writeText(target.stateFile, "{\"old\":1}");
  SaveResult r = saveHandedText(target, "{\"n\":\"أحمد\"}", kDay1);
  EXPECT_TRUE(r.valid && r.stateWritten && r.copyWritten) << r.error;
  EXPECT_EQ(readText(target.stateFile), "{\"n\":\"أحمد\"}");
  EXPECT_EQ(dayCopyName(kDay1), "state-2026-01-15.json");
  EXPECT_EQ(readText(copy(kDay1)), "{\"n\":\"أحمد\"}");
  EXPECT_FALSE(exists(target.stateFile + ".tmp"));
  struct stat st;
  ASSERT_EQ(::stat(target.stateFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(SaveHandler, WhatIsSavedForEachKindOfText) {
  struct Case {
    std::string handed;
    const char* saved;  // nullptr: nothing written
  };
  // An array is unwrapped only when all its elements are strings; then its first string must
  // itself be JSON and is saved. A mixed or empty array is saved as handed.
  const Case cases[] = {
      {"{\"a\":1}", "{\"a\":1}"},
      {"[\"{\\\"a\\\":2}\"]", "{\"a\":2}"},        // an array of one string: its string
      {"[\"{\\\"a\\\":3}\",\"x\"]", "{\"a\":3}"},  // of several strings: the first
      {"[\"not json\"]", nullptr},                 // whose string is not JSON
      {"[1,\"{}\"]", "[1,\"{}\"]"},                // not all strings: the text itself
      {"[]", "[]"},                                // no element: the text itself
      {"{\"a\":", nullptr},                        // not JSON
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // Each case starts from a known earlier file, so a refused text can be seen to leave it
    // untouched.
    writeText(target.stateFile, "{\"before\":true}");
    SaveResult r = saveHandedText(target, c.handed, kDay1);
    EXPECT_EQ(readText(target.stateFile), c.saved ? c.saved : "{\"before\":true}") << c.handed;
    EXPECT_EQ(r.valid, c.saved != nullptr) << c.handed;
    EXPECT_FALSE(exists(target.stateFile + ".tmp")) << c.handed;
  }
}

TEST_F(SaveHandler, InvalidTextWritesNoFileAtAll) {
  saveHandedText(target, "{broken", kDay1);
  EXPECT_FALSE(exists(target.stateFile));
  EXPECT_FALSE(exists(copy(kDay1)));
}

TEST_F(SaveHandler, DaysCopyKeepsTheFirstDocumentOfEachDayAndIsNeverPruned) {
  // The second save is one hour later on the same day and leaves that day's copy alone; each later
  // day, kDay on, starts its own copy and older ones stay.
  saveHandedText(target, "{\"v\":1}", kDay1);
  saveHandedText(target, "{\"v\":2}", kDay1 + 3600);
  saveHandedText(target, "{\"v\":3}", kDay1 + kDay);
  saveHandedText(target, "{\"v\":4}", kDay1 + 2 * kDay);
  saveHandedText(target, "{\"v\":5}", kDay1 + 2 * kDay + 60);
  EXPECT_EQ(readText(target.stateFile), "{\"v\":5}");
  EXPECT_EQ(readText(copy(kDay1)), "{\"v\":1}");
  EXPECT_EQ(readText(copy(kDay1 + kDay)), "{\"v\":3}");
  EXPECT_EQ(readText(copy(kDay1 + 2 * kDay)), "{\"v\":4}");
  EXPECT_FALSE(exists(copy(kDay1) + ".tmp"));
}

TEST_F(SaveHandler, StateFileThatCannotBeReplacedStaysAndTheTempFileHoldsTheNewText) {
  // A folder where the state file should be: the rename onto it fails.
  ASSERT_EQ(::mkdir(target.stateFile.c_str(), 0755), 0);
  // The text parsed, so valid is true, but the rename fails and the new text is left in the
  // temporary file.
  SaveResult r = saveHandedText(target, "{\"new\":1}", kDay1);
  EXPECT_TRUE(r.valid);
  EXPECT_FALSE(r.stateWritten);
  EXPECT_EQ(readText(target.stateFile + ".tmp"), "{\"new\":1}");
  // The day's copy does not depend on the state file.
  EXPECT_TRUE(r.copyWritten);
  EXPECT_EQ(readText(copy(kDay1)), "{\"new\":1}");
}

TEST_F(SaveHandler, FailedTempWriteLeavesTheStateFileAsItWas) {
  writeText(target.stateFile, "{\"old\":1}");
  // A folder at the temp path makes the first step fail, so the rename is never tried and the old
  // file survives; the day copy is still written.
  ASSERT_EQ(::mkdir((target.stateFile + ".tmp").c_str(), 0755), 0);
  SaveResult r = saveHandedText(target, "{\"new\":1}", kDay1);
  EXPECT_FALSE(r.stateWritten);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(readText(target.stateFile), "{\"old\":1}");
  EXPECT_EQ(readText(copy(kDay1)), "{\"new\":1}");
}

TEST_F(SaveHandler, MissingFoldersFailQuietly) {
  SaveTarget gone{tmp / "nowhere/state.json", tmp / "nowhere/backups"};
  SaveResult r = saveHandedText(gone, "{}", kDay1);
  EXPECT_TRUE(r.valid);
  EXPECT_FALSE(r.stateWritten);
  EXPECT_FALSE(r.copyWritten);
}

TEST(DurableWrite, NoReplaceKeepsAnExistingFile) {
  TempDir tmp;
  std::string error;
  // With the third argument true an existing target is refused: the second call fails, "one" stays
  // and its temp file is removed. With false the file is replaced.
  EXPECT_TRUE(writeDurably(tmp / "f.json", "one", true, &error)) << error;
  EXPECT_FALSE(writeDurably(tmp / "f.json", "two", true, &error));
  EXPECT_EQ(readText(tmp / "f.json"), "one");
  EXPECT_FALSE(exists(tmp / "f.json.tmp"));
  EXPECT_TRUE(writeDurably(tmp / "f.json", "three", false, &error)) << error;
  EXPECT_EQ(readText(tmp / "f.json"), "three");
}

// A document of records, larger than the pieces it is written in, held by a store (loaded and
// then changed, so that its records live in more than one text).
DocStore manyRecords(int n) {
  std::string doc = "{\"next\":1,\"invoices\":[";
  for (int i = 1; i <= n; ++i)
    doc += (i > 1 ? "," : "") +
           ("{\"id\":" + std::to_string(i) + ",\"who\":\"عميل\",\"note\":\"" + std::string(200, 'n') + "\"}");
  doc += "]}";
  DocStore s;
  EXPECT_TRUE(s.load(doc));
  std::string error;
  // A change against base 0 sets next and puts record 3, so the store's content comes from both
  // the load and the change.
  EXPECT_TRUE(
      s.apply("{\"kestChange\":1,\"base\":0,\"keys\":[\"next\",\"invoices\"],\"set\":{\"next\":2},"
              "\"coll\":{\"invoices\":{\"put\":[{\"id\":3,\"who\":\"x\"}],\"del\":[]}}}",
              &error))
      << error;
  return s;
}

TEST(DurableWrite, ADocumentWrittenInPiecesHasTheBytesOfItsWholeText) {
  TempDir tmp;
  DocStore empty;
  ASSERT_TRUE(empty.load("{}"));
  // 12,000 records: about 3 MB, several pieces.
  for (const DocStore& s : {empty, manyRecords(1), manyRecords(12000)}) {
    std::string error;
    // The snapshot is written piece by piece and text() as one string; both files must match for
    // an empty store, one record and 12,000.
    ASSERT_TRUE(writeDurably(tmp / "pieces.json", s.snapshot(), false, &error)) << error;
    ASSERT_TRUE(writeDurably(tmp / "whole.json", s.text(), false, &error)) << error;
    EXPECT_TRUE(readText(tmp / "pieces.json") == readText(tmp / "whole.json")) << s.text().size();
    EXPECT_FALSE(exists(tmp / "pieces.json.tmp"));
  }
}

TEST(DurableWrite, AFaultInTheMiddleOfAWriteInPiecesLeavesThePreviousFile) {
  TempDir tmp;
  DocStore s = manyRecords(12000);
  ASSERT_GT(s.text().size(), 2u << 20);
  writeText(tmp / "state.json", "{\"old\":1}");
  // The file size limit makes the write fail after the first megabytes have gone to the file.
  struct rlimit before;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default; ignoring it
  // turns the write into a failed call that can be reported.
  auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = before;
  // 3 << 19 is 1,572,864 bytes, under the 2 MB the text was checked to exceed, so the limit is hit
  // partway through.
  limit.rlim_cur = 3u << 19;  // 1.5 MB
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string error;
  bool written = writeDurably(tmp / "state.json", s.snapshot(), false, &error);
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(written);
  // The error names the write step, the partial temp file is removed and the old state file is
  // left intact.
  EXPECT_NE(error.find("write"), std::string::npos) << error;
  EXPECT_EQ(readText(tmp / "state.json"), "{\"old\":1}");
  EXPECT_FALSE(exists(tmp / "state.json.tmp"));
}

}  // namespace
}  // namespace kest
