/*
 * Tests the download helpers: cleaning offered names, numbering taken names, checking names the
 * page hands over, the DownloadLog that records each download's start, end or failure,
 * downloadedFile that finds the file the page means, and saveDownload that writes bytes the page
 * sends. The fixtures use real temporary folders. They call freeDownloadPath and the log in the
 * same order as the window's handler, so the expected paths follow from the files actually on
 * disk.
 */
#include "downloads.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "testutil.hpp"

namespace kest {
namespace {

TEST(Downloads, FileNameIsTheLastSegmentWithoutControlCharacters) {
  // Arabic text and blanks pass through unchanged.
  EXPECT_EQ(downloadFileName("كشف حساب - أحمد.pdf"), "كشف حساب - أحمد.pdf");
  EXPECT_EQ(downloadFileName("../../etc/passwd"), "passwd");
  EXPECT_EQ(downloadFileName("a\\b.txt"), "b.txt");
  EXPECT_EQ(downloadFileName("x\ny.csv"), "x-y.csv");
  EXPECT_EQ(downloadFileName(""), "download");
  EXPECT_EQ(downloadFileName("dir/"), "download");
  EXPECT_EQ(downloadFileName(".."), "download");
}

TEST(Downloads, TakenNamesGetTheFirstFreeNumber) {
  struct Case {
    std::set<std::string> taken;
    std::string name, path;
  };
  // The number goes before the last extension, and the lowest free number is used, so a gap at (1)
  // is filled first. A name whose only dot is at its start, like .hidden, gets the number at the
  // end.
  const Case cases[] = {
      {{}, "a.pdf", "/d/a.pdf"},
      {{"/d/a.pdf"}, "a.pdf", "/d/a (1).pdf"},
      {{"/d/a.pdf", "/d/a (1).pdf", "/d/a (2).pdf"}, "a.pdf", "/d/a (3).pdf"},
      {{"/d/a.pdf", "/d/a (2).pdf"}, "a.pdf", "/d/a (1).pdf"},
      {{"/d/backup.json.gz"}, "backup.json.gz", "/d/backup.json (1).gz"},
      {{"/d/notes"}, "notes", "/d/notes (1)"},
      {{"/d/.hidden"}, ".hidden", "/d/.hidden (1)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(freeDownloadPath("/d", c.name, [&](const std::string& p) { return c.taken.count(p) > 0; }),
              c.path);
  }
}

TEST(Downloads, OnlyAPlainNameIsTakenFromThePage) {
  using namespace std::string_literals;
  struct Case {
    std::string name;
    bool ok;
  };
  // kMaxFileName - 4 'x's plus ".pdf" is exactly the limit and passes, while one character more
  // fails. A slash, an embedded NUL, or ".." even inside a name as in a..pdf is refused.
  const Case cases[] = {
      {"Invoice-12.pdf", true},
      {"كشف حساب - أحمد.pdf", true},
      {"a (1).png", true},
      {".hidden", true},
      {std::string(kMaxFileName - 4, 'x') + ".pdf", true},
      {"", false},
      {"../state.json", false},
      {"..", false},
      {"a..pdf", false},
      {"/etc/passwd", false},
      {"sub/a.pdf", false},
      {"a.pdf\0.png"s, false},
      {std::string(kMaxFileName - 3, 'x') + ".pdf", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plainFileName(c.name), c.ok) << c.name;
}

// A folder of downloads with real files, as the window's download handler leaves them.
class DownloadedFile : public ::testing::Test {
 protected:
  testing::TempDir dir;
  DownloadLog log;
  // Mirrors a finished download: the path is chosen against the files on disk, started is logged
  // before writing, and finished after it.
  std::string download(const std::string& name, const std::string& body = "%PDF-1.4") {
    std::string path = freeDownloadPath(dir.path(), downloadFileName(name), testing::exists);
    log.started(name, path);
    testing::writeText(path, body);
    log.finished(path);
    return path;
  }
};

TEST_F(DownloadedFile, ANameOfferedTwiceIsTheLatestDownloadWithItsNumber) {
  std::string first = download("Invoice-12.pdf");
  std::string second = download("Invoice-12.pdf");
  // The second download of the name gets (1) because the first file now exists.
  EXPECT_EQ(second, dir / "Invoice-12 (1).pdf");
  // downloadedFile answers with the latest download of that name while its file is there, and
  // falls back to the earlier one once it is removed.
  EXPECT_EQ(downloadedFile(log, dir.path(), "Invoice-12.pdf"), second);
  ::unlink(second.c_str());  // the user moved it away: the earlier file is the one there
  EXPECT_EQ(downloadedFile(log, dir.path(), "Invoice-12.pdf"), first);
}

TEST_F(DownloadedFile, ADownloadStillBeingWrittenOrFailedIsNotShownInItsPlace) {
  std::string done = download("a.pdf");
  std::string path = freeDownloadPath(dir.path(), "a.pdf", testing::exists);
  log.started("a.pdf", path);
  testing::writeText(path, "%PD");
  // Between started and finished the entry is Writing, and downloadedFile keeps pointing at the
  // earlier finished file.
  EXPECT_EQ(log.latest("a.pdf").state, DownloadLog::State::Writing);
  EXPECT_EQ(downloadedFile(log, dir.path(), "a.pdf"), done);  // the finished one of that name
  log.failed(path);
  log.finished(path);  // WebKit's order for a failed download
  // failed followed by finished still leaves the entry Failed. Serial 2 marks it as the second
  // download logged under a.pdf.
  EXPECT_EQ(log.latest("a.pdf").state, DownloadLog::State::Failed);
  EXPECT_EQ(log.latest("a.pdf").serial, 2u);
  EXPECT_EQ(downloadedFile(log, dir.path(), "a.pdf"), done);
}

TEST_F(DownloadedFile, ANameCleanedForTheDiskIsFoundByTheNameThePageOffered) {
  // The lookup goes by the name the page offered, "x\ny.csv", even though the file on disk is
  // x-y.csv.
  std::string path = download("x\ny.csv");
  EXPECT_EQ(path, dir / "x-y.csv");
  EXPECT_EQ(downloadedFile(log, dir.path(), "x\ny.csv"), path);
}

TEST_F(DownloadedFile, AFileOfAnEarlierRunIsFoundInTheFolderByItsName) {
  testing::writeText(dir / "Statement.pdf", "%PDF-1.4");
  // A name the log has never seen is still found when a plain file of that name is in the folder.
  // Its state stays Unknown.
  EXPECT_EQ(downloadedFile(log, dir.path(), "Statement.pdf"), dir / "Statement.pdf");
  EXPECT_EQ(log.latest("Statement.pdf").state, DownloadLog::State::Unknown);
}

TEST_F(DownloadedFile, NothingOutsideTheFolderAndNoFolderOrLinkIsEverShown) {
  testing::TempDir outside;
  testing::writeText(outside / "secret.txt", "x");
  ::mkdir((dir / "sub").c_str(), 0755);
  testing::writeText(dir / "sub" + "/a.pdf", "x");
  ASSERT_EQ(::symlink((outside / "secret.txt").c_str(), (dir / "link.txt").c_str()), 0);
  // A folder, a path into a subfolder, a symbolic link, a missing name and a relative path leading
  // out of the folder all give the empty string.
  EXPECT_EQ(downloadedFile(log, dir.path(), "sub"), "");
  EXPECT_EQ(downloadedFile(log, dir.path(), "sub/a.pdf"), "");
  EXPECT_EQ(downloadedFile(log, dir.path(), "link.txt"), "");
  EXPECT_EQ(downloadedFile(log, dir.path(), "missing.pdf"), "");
  // rel climbs out of dir into the sibling temporary folder, using that folder's last path
  // component.
  std::string rel = "../" + outside.path().substr(outside.path().rfind('/') + 1) + "/secret.txt";
  EXPECT_EQ(downloadedFile(log, dir.path(), rel), "");
}

// Files the page hands over whole (the pages of a picture set), written by the host itself.
class SavedDownload : public ::testing::Test {
 protected:
  testing::TempDir dir;
};

TEST_F(SavedDownload, EachPageOfASetArrivesUnderItsOwnNameAndATakenNameIsNumbered) {
  testing::writeText(dir / "s-2.png", "an earlier file");
  // saveDownload never overwrites. s-2.png already exists, so the first save under that name lands
  // in s-2 (1).png, and a second s-1.png likewise gets (1).
  EXPECT_EQ(saveDownload(dir.path(), "s-1.png", "one"), dir / "s-1.png");
  EXPECT_EQ(saveDownload(dir.path(), "s-2.png", "two"), dir / "s-2 (1).png");
  EXPECT_EQ(saveDownload(dir.path(), "s-1.png", "again"), dir / "s-1 (1).png");
  // The earlier contents are checked to be unchanged.
  EXPECT_EQ(testing::readText(dir / "s-1.png"), "one");
  EXPECT_EQ(testing::readText(dir / "s-2.png"), "an earlier file");
  EXPECT_EQ(testing::readText(dir / "s-2 (1).png"), "two");
  EXPECT_EQ(testing::readText(dir / "s-1 (1).png"), "again");
}

TEST_F(SavedDownload, BytesAreWrittenAsGivenEvenEmptyOrWithNul) {
  // The length of 16 is given explicitly so the embedded NULs are kept. Built from the literal
  // alone, the string would stop at the first NUL.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  EXPECT_EQ(testing::readText(saveDownload(dir.path(), "p.png", bytes)), bytes);
  EXPECT_EQ(testing::readText(saveDownload(dir.path(), "empty.txt", "")), "");
}

TEST_F(SavedDownload, ANameThatIsAPathIsRefusedAndNothingIsWritten) {
  testing::TempDir outside;
  // out is the sibling folder's last path component, so "../out/x.png" would reach that folder
  // from dir.
  std::string out = outside.path().substr(outside.path().rfind('/') + 1);
  for (const std::string& name :
       std::vector<std::string>{"../" + out + "/x.png", "sub/x.png", "/tmp/x.png", "..", "", "a..png"})
    EXPECT_EQ(saveDownload(dir.path(), name, "x"), "") << name;
  // Each refused name returned "" and wrote nothing, neither outside the folder nor inside it.
  EXPECT_FALSE(testing::exists(outside / "x.png"));
  EXPECT_FALSE(testing::exists(dir / "x.png"));
}

TEST_F(SavedDownload, ALinkOrFolderOfThatNameIsLeftAloneAndTheFileNumbered) {
  testing::TempDir outside;
  testing::writeText(outside / "target.png", "kept");
  ASSERT_EQ(::symlink((outside / "target.png").c_str(), (dir / "a.png").c_str()), 0);
  ::mkdir((dir / "b.png").c_str(), 0755);
  // A symbolic link or a folder already holding the name counts as taken. The bytes go to a
  // numbered file, and nothing is written through the link to its target.
  EXPECT_EQ(saveDownload(dir.path(), "a.png", "new"), dir / "a (1).png");
  EXPECT_EQ(saveDownload(dir.path(), "b.png", "new"), dir / "b (1).png");
  EXPECT_EQ(testing::readText(outside / "target.png"), "kept");
}

TEST_F(SavedDownload, AFolderThatCannotBeWrittenGivesNoFile) {
  // A target folder that does not exist gives the empty string.
  EXPECT_EQ(saveDownload(dir / "missing", "a.png", "x"), "");
}

TEST(Downloads, TheLogKeepsOnlyTheLatestDownloads) {
  DownloadLog log;
  log.started("first.pdf", "/d/first.pdf");
  // After kKept more entries, the first one has dropped out of the log and reads as Unknown.
  for (size_t i = 0; i < DownloadLog::kKept; ++i) log.started("n.pdf", "/d/n.pdf");
  EXPECT_EQ(log.latest("first.pdf").state, DownloadLog::State::Unknown);
  EXPECT_EQ(log.latest("n.pdf").state, DownloadLog::State::Writing);
}

}  // namespace
}  // namespace kest
