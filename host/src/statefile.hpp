// The state file as the start finds it: a business document, a damaged file to move aside, the
// day copies that could stand in for it.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "json.hpp"

namespace kest {

// A file's whole text, or nothing when it cannot be read (errno tells why).
std::optional<std::string> readWholeFile(const std::string& path);

// The business document in a file: its text without a leading byte-order mark, when that is a
// JSON object; with `counts`, its collections.
std::optional<std::string> readDocumentFile(const std::string& path, RecordCounts* counts = nullptr);

// What the start found in data/state.json.
struct StartFile {
  std::optional<std::string> doc;  // the start document (without a byte-order mark)
  RecordCounts counts;             // its collections
  std::string fault;               // why the file was not taken ("" when it was, or is missing)
  std::string movedTo;             // the damaged file's new name in the same folder
  std::string keep;                // non-empty: state.json must not be replaced, for this reason
};

// Reads the state file. A file that exists but is not a business document (cut short, not JSON,
// not UTF-8, empty, an array, ...) is moved aside to "state.json.damaged-YYYYMMDD-HHMMSS" (local
// time of `now`; "-2", "-3", ... when taken), byte for byte and never overwritten; when that fails,
// or the file cannot be read at all, it is kept in place and marked not to be replaced.
StartFile openStateFile(const std::string& stateFile, std::time_t now);

// True for the names of day copies, "state-YYYY-MM-DD.json", and nothing else.
bool isDayCopyName(std::string_view name);

struct DayCopy {
  std::string name;  // "state-YYYY-MM-DD.json"
  size_t records = 0;
};

// The newest day copy in the folder that is a business document holding at least one record.
std::optional<DayCopy> newestDayCopy(const std::string& backupsDir);

// The page's notice of a state file it cannot open on (JSON): {"copy": {"name", "records"} of the
// newest day copy, or null, "file": the name it was moved to, or "" when it stayed, "reason": why}.
std::string damagedNotice(const StartFile& start, const std::optional<DayCopy>& copy);

}  // namespace kest
