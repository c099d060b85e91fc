/*
 * Tests the day copies: isCalendarDay's date rule, dayCopyList's JSON listing of a backups folder,
 * and the /__kest/days routes of a real WebServer bound to a loopback port. The fixture writes a
 * good copy with a byte-order mark, a cut-short copy and an unrelated file. The route tests use
 * them to check that only well-formed real dates reach the disk, and that the other file's content
 * never appears in any answer.
 */
#include "daycopies.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "server.hpp"
#include "testutil.hpp"

namespace kest {
namespace {

using testing::TempDir;
using testing::writeText;

TEST(CalendarDay, OnlyRealDatesOfTheFormYYYYMMDDAreDays) {
  // Leap days pass only in leap years. 2024 divides by 4 and 2000 by 400, while 1900 fails as a
  // century not divisible by 400.
  for (const char* day : {"2026-12-16", "2024-02-29", "2000-02-29", "2026-01-31", "2026-04-30"})
    EXPECT_TRUE(isCalendarDay(day)) << day;
  // Besides impossible dates, these cover wrong widths, other separators, a trailing blank, a
  // path, an empty string and a sign, all of which are refused.
  for (const char* day :
       {"2026-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-12-00", "0000-01-01",
        "2026-1-16", "2026-12-16 ", "2026/12/16", "20261216", "2026-12-1x", "../../data/s", "", "+026-12-16"})
    EXPECT_FALSE(isCalendarDay(day)) << day;
}

TEST(DayCopyList, ListsOnlyTheCopiesNewestFirstWithTheirSizes) {
  TempDir tmp;
  writeText(tmp / "state-2026-12-14.json", "{\"customers\":[]}");
  writeText(tmp / "state-2026-12-15.json", "{}");
  writeText(tmp / "state-2025-01-02.json", "{\"a\":1}");
  writeText(tmp / "state-2026-02-30.json", "{}");  // no such day
  writeText(tmp / "state.json", "{}");
  writeText(tmp / "state-2026-12-16.json.tmp", "{}");
  writeText(tmp / "notes.txt", "x");
  std::filesystem::create_directory(tmp / "state-2026-12-17.json");  // a folder, not a copy
  // Impossible dates, the plain state file, a .tmp file and a folder are all left out. bytes is
  // the file size, e.g. 16 for {"customers":[]} and 7 for {"a":1}, and the list is newest first.
  EXPECT_EQ(dayCopyList(tmp.path()),
            "[{\"bytes\":2,\"day\":\"2026-12-15\"},{\"bytes\":16,\"day\":\"2026-12-14\"},"
            "{\"bytes\":7,\"day\":\"2025-01-02\"}]");
  // A missing folder is listed as an empty array, not as an error.
  EXPECT_EQ(dayCopyList(tmp / "missing"), "[]");
}

// A real server on the folder: the Host check, the list, a day, a bad form and a missing day.
class DayRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    // This copy starts with a byte-order mark, which the day route strips before answering.
    writeText(tmp / "state-2026-12-15.json", "\xEF\xBB\xBF{\"customers\":[{\"id\":1}],\"next\":2}");
    writeText(tmp / "state-2026-12-14.json", "{\"customers\":[{\"id\":1");  // cut short
    writeText(tmp / "secret.json", "{\"secret\":1}");
    Site site{"<html></html>", nullptr, nullptr, nullptr, "", nullptr};
    site.backupsDir = tmp.path();
    server = std::make_unique<WebServer>(std::move(site));
    std::string error;
    // ports of this test file: 47984..47989, the first free one
    port = server->bind(47984, 47989, &error);
    ASSERT_NE(port, 0) << error;
    server->serveInBackground();
  }
  // A new client is made for each request. When host is given, it is sent as the Host header, so
  // the loopback check can be tried.
  httplib::Result get(const std::string& path, const std::string& host = "") {
    httplib::Client cli("127.0.0.1", port);
    httplib::Headers h;
    if (!host.empty()) h.emplace("Host", host);
    return cli.Get(path.c_str(), h);
  }
  TempDir tmp;
  std::unique_ptr<WebServer> server;
  int port = 0;
};

TEST_F(DayRoutes, TheListAndADayCopyAreServedAsJsonAndNeverKept) {
  auto list = get("/__kest/days");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->status, 200);
  // The listed sizes include the byte-order mark: 36 is the object's 33 bytes plus 3. The
  // cut-short copy is still listed, at 21 bytes, because the list only reads sizes.
  EXPECT_EQ(list->body, "[{\"bytes\":36,\"day\":\"2026-12-15\"},{\"bytes\":21,\"day\":\"2026-12-14\"}]");
  EXPECT_EQ(list->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(list->get_header_value("Cache-Control"), "no-store");

  auto day = get("/__kest/days/2026-12-15");
  ASSERT_TRUE(day);
  EXPECT_EQ(day->status, 200);
  EXPECT_EQ(day->body, "{\"customers\":[{\"id\":1}],\"next\":2}");  // without its byte-order mark
  EXPECT_EQ(day->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(day->get_header_value("Cache-Control"), "no-store");
}

TEST_F(DayRoutes, ABadDayFormIsRefusedAndAMissingOrDamagedDayIsNotFound) {
  struct Case {
    const char* path;
    int status;
  };
  // A real date with no file, or with a damaged file, gives 404. Anything that is not exactly a
  // real YYYY-MM-DD gives 400, including encoded and plain "../", a trailing slash and an empty
  // day. /__kest/dayssecret.json misses the route and gives 404.
  for (const Case& c : {Case{"/__kest/days/2026-12-16", 404}, Case{"/__kest/days/2026-12-14", 404},
                        Case{"/__kest/days/2026-02-30", 400}, Case{"/__kest/days/state-2026-12-15.json", 400},
                        Case{"/__kest/days/..%2fsecret.json", 400}, Case{"/__kest/days/../secret.json", 400},
                        Case{"/__kest/days/2026-12-15/", 400}, Case{"/__kest/days/", 400},
                        Case{"/__kest/dayssecret.json", 404}}) {
    auto r = get(c.path);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path;
    // No answer may carry anything from secret.json.
    EXPECT_EQ(r->body.find("secret"), std::string::npos) << c.path;
  }
}

TEST_F(DayRoutes, OnlyTheLoopbackHostNamesAreAnswered) {
  for (const char* path : {"/__kest/days", "/__kest/days/2026-12-15"}) {
    // A foreign Host on the right port gets 403 and none of the document, while "localhost" on the
    // same port is answered.
    auto other = get(path, "evil.example:" + std::to_string(port));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 403) << path;
    EXPECT_EQ(other->body.find("customers"), std::string::npos);
    auto local = get(path, "localhost:" + std::to_string(port));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->status, 200) << path;
  }
}

}  // namespace
}  // namespace kest
