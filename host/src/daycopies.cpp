/*
 * Serves the saved day copies to the page. serveDayCopies routes a path either to dayCopyList,
 * which scans the backups folder and returns the valid copies as JSON, newest first, or to a
 * single day's copy. The day is read from the path only after isCalendarDay accepts it.
 */
#include "daycopies.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "paths.hpp"
#include "statefile.hpp"

namespace kest {

namespace {

// Returns -1 on any non-digit character. An empty view gives 0, which the range checks in
// isCalendarDay then reject.
int digits(std::string_view s) {
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

void answer(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text, "text/plain; charset=utf-8");
}

}  // namespace

bool isCalendarDay(std::string_view day) {
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
  int y = digits(day.substr(0, 4)), m = digits(day.substr(5, 2)), d = digits(day.substr(8, 2));
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian leap years: 2024 and 2000 are leap years, 1900 is not. So 2024-02-29 passes against
  // 28 + 1 days.
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::string dayCopyList(const std::string& backupsDir) {
  std::vector<std::pair<std::string, std::uintmax_t>> days;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(backupsDir, ec)) {
    std::string name = entry.path().filename().string();
    if (!isDayCopyName(name)) continue;
    // Takes the ten characters after the six-character name prefix as the day, and isCalendarDay
    // then checks them.
    std::string day = name.substr(6, 10);
    std::error_code fe;
    if (!isCalendarDay(day) || !entry.is_regular_file(fe)) continue;
    std::uintmax_t size = entry.file_size(fe);
    // A copy whose size cannot be read is left out of the list rather than failing it.
    if (!fe) days.emplace_back(day, size);
  }
  // YYYY-MM-DD strings sort like dates, so the reversed sort puts the newest first.
  std::sort(days.rbegin(), days.rend());  // the date orders the names: newest first
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [day, bytes] : days) list.push_back({{"day", day}, {"bytes", bytes}});
  return list.dump();
}

bool serveDayCopies(std::string_view path, const std::string& backupsDir, httplib::Response& res) {
  if (path == kDaysPath) {
    res.set_content(dayCopyList(backupsDir), "application/json; charset=utf-8");
    return true;
  }
  // A path such as /__kest/daysx returns false, leaving it to other handlers.
  if (!path.starts_with(kDaysPath) || path.size() <= kDaysPath.size() || path[kDaysPath.size()] != '/')
    return false;
  // "/__kest/days/" gives an empty day, which is answered with 400.
  std::string_view day = path.substr(kDaysPath.size() + 1);
  if (!isCalendarDay(day)) {
    answer(res, 400, "not a day");
    return true;
  }
  // only a name the host makes itself from the day is ever opened
  auto text = readDocumentFile(joinPath(backupsDir, "state-" + std::string(day) + ".json"));
  if (!text) {
    answer(res, 404, "no copy of that day");
    return true;
  }
  res.set_content(std::move(*text), "application/json; charset=utf-8");
  return true;
}

}  // namespace kest
