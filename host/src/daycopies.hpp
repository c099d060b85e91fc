// The day copies for the page: the list of backups/state-YYYY-MM-DD.json and one copy by its day,
// read-only. The page names a day, never a file or a path.
#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace kest {

// GET kDaysPath: [{"day": "YYYY-MM-DD", "bytes": n}, ...] of the copies in backups/, newest first.
// GET kDaysPath + "/YYYY-MM-DD": that day's copy (400 for another form, 404 when there is none).
inline constexpr std::string_view kDaysPath = "/__kest/days";

// True for a calendar date of the form YYYY-MM-DD that exists (2024-02-29, not 2026-02-29).
bool isCalendarDay(std::string_view day);

// The list's JSON text for the copies the folder holds.
std::string dayCopyList(const std::string& backupsDir);

// Answers the two routes above and returns true; false for any other path.
bool serveDayCopies(std::string_view path, const std::string& backupsDir, httplib::Response& res);

}  // namespace kest
