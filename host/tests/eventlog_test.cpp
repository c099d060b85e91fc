/*
 * Tests the event log: rfc3339Local's local time with an offset or Z under several time zones,
 * logLine's form of time, blank, message and line feed, and EventLog appending to app.log with
 * mode 0644 or dropping the entry when the folder is missing. WithZone sets TZ for one scope and
 * restores it afterwards. It calls tzset each time so the C library's local-time functions see the
 * change.
 */
#include "eventlog.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "testutil.hpp"

namespace kest {
namespace {

using testing::readText;
using testing::TempDir;

class WithZone {
 public:
  explicit WithZone(const char* tz) {
    // Remembers whether TZ was set at all, so the destructor can unset it rather than set it to an
    // empty value.
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~WithZone() {
    if (had_)
      ::setenv("TZ", old_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  bool had_;
  std::string old_;
};

TEST(EventLog, TimeIsRfc3339LocalWithOffsetOrZ) {
  // 2026-01-15T12:05:09Z
  const std::time_t t = 1768478709;
  struct Case {
    const char* tz;
    const char* text;
  };
  // The offsets cover a whole hour, a half hour ahead and a half hour behind. UTC itself is
  // written as Z, not +00:00.
  const Case cases[] = {
      {"UTC", "2026-01-15T12:05:09Z"},
      {"Africa/Cairo", "2026-01-15T14:05:09+02:00"},
      {"Asia/Kolkata", "2026-01-15T17:35:09+05:30"},
      {"America/St_Johns", "2026-01-15T08:35:09-03:30"},
  };
  for (const Case& c : cases) {
    WithZone zone(c.tz);
    EXPECT_EQ(rfc3339Local(t), c.text) << c.tz;
  }
}

TEST(EventLog, LineIsTimeBlankMessageLineFeed) {
  WithZone zone("UTC");
  EXPECT_EQ(logLine(1768478709, "WINDOW-CLOSED"), "2026-01-15T12:05:09Z WINDOW-CLOSED\n");
}

// "2026-01-15T12:05:09Z" or "2026-01-15T14:05:09+02:00".
bool isRfc3339(const std::string& t) {
  const std::string digits = "dddd-dd-ddTdd:dd:dd";
  // 20 characters for the Z form, 25 for a form ending in ±hh:mm.
  if (t.size() != 20 && t.size() != 25) return false;
  for (size_t i = 0; i < digits.size(); ++i)
    if (digits[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(t[i])) : t[i] != digits[i]) return false;
  if (t.size() == 20) return t[19] == 'Z';
  // Of the offset, only the sign, the first hour digit and the colon are checked.
  return (t[19] == '+' || t[19] == '-') && std::isdigit(static_cast<unsigned char>(t[20])) && t[22] == ':';
}

TEST(EventLog, AppendsOneLinePerEntryInOrderToAFile0644) {
  TempDir tmp;
  testing::writeText(tmp / "app.log", "earlier\n");
  EventLog log(tmp.path());
  log.write("FIRST");
  log.write("SECOND");
  std::string text = readText(tmp / "app.log");
  ASSERT_EQ(text.back(), '\n');
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The earlier line is still there, so EventLog appends to the file rather than truncating it.
  ASSERT_EQ(lines.size(), 3u) << text;
  EXPECT_EQ(lines[0], "earlier");
  const char* messages[] = {"FIRST", "SECOND"};
  for (int i = 0; i < 2; ++i) {
    const std::string& line = lines[static_cast<size_t>(i) + 1];
    size_t blank = line.find(' ');
    EXPECT_TRUE(isRfc3339(line.substr(0, blank))) << line;
    EXPECT_EQ(line.substr(blank + 1), messages[i]);
  }

  TempDir fresh;
  // A fixed umask of 022 keeps the test user's own umask out of the result, so the new file has to
  // come out as 0644.
  mode_t old = ::umask(022);
  EventLog(fresh.path()).write("X");
  ::umask(old);
  struct stat st;
  ASSERT_EQ(::stat((fresh / "app.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(EventLog, EntryIsDroppedWhenTheFolderIsMissing) {
  TempDir tmp;
  EventLog log(tmp / "missing");
  log.write("LOST");  // must not fail visibly
  EXPECT_FALSE(testing::exists(tmp / "missing/app.log"));
}

}  // namespace
}  // namespace kest
