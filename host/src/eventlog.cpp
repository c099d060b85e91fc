/*
 * Builds timestamped log lines and appends each to the log file, opening it anew for every entry.
 */
#include "eventlog.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "paths.hpp"

namespace kest {

std::string rfc3339Local(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[40];
  size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::string out(buf, n);
  // tm_gmtoff is seconds east of UTC; -19800 gives a = 330 minutes, printed "-05:30".
  long off = tm.tm_gmtoff;
  if (off == 0) return out + "Z";
  char zone[24];
  long a = std::labs(off) / 60;
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", off < 0 ? '-' : '+', a / 60, a % 60);
  return out + zone;
}

std::string logLine(std::time_t t, const std::string& message) {
  return rfc3339Local(t) + " " + message + "\n";
}

EventLog::EventLog(std::string logsDir) : path_(joinPath(logsDir, "app.log")) {}

void EventLog::write(const std::string& message) const {
  std::string line = logLine(std::time(nullptr), message);
  // O_APPEND puts each line at the current end even when several processes write the file.
  int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t n = ::write(fd, line.data(), line.size());
  (void)n;
  ::close(fd);
}

}  // namespace kest
