// The event log: logs/app.log, one line per entry, "<RFC 3339 local time> <message>\n".
#pragma once

#include <ctime>
#include <string>

namespace kest {

// Local time in RFC 3339 with seconds and no fraction: 2026-03-01T14:05:09+02:00, or ...Z in UTC.
std::string rfc3339Local(std::time_t t);

std::string logLine(std::time_t t, const std::string& message);

// Appends entries to app.log in the given folder. The file is opened (write-only, create, append,
// 0644), written and closed for every entry; an entry that cannot be written is dropped.
class EventLog {
 public:
  explicit EventLog(std::string logsDir);
  void write(const std::string& message) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kest
