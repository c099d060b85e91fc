#include "downloads.hpp"

#include <gtest/gtest.h>

#include <set>

namespace kest {
namespace {

TEST(Downloads, FileNameIsTheLastSegmentWithoutControlCharacters) {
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

}  // namespace
}  // namespace kest
