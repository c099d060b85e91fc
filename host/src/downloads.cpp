/*
 * Decides where each download the page starts is saved and remembers where it went.
 * downloadFileName reduces an offered name to one segment, freeDownloadPath numbers it past taken
 * names, and saveDownload joins both with an exclusive create. DownloadLog records each start with
 * a rising serial and later marks it written or failed, and downloadedFile uses latest to map the
 * offered name back to the path actually written.
 */
#include "downloads.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "paths.hpp"

namespace kest {

std::string downloadFileName(const std::string& suggested) {
  std::string name = suggested;
  // Both separators count, so "a\b/c.pdf" keeps "c.pdf"; a trailing separator leaves an empty
  // name, which becomes "download".
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  // Bytes below 0x20 become '-'; bytes of 0x80 and above are kept, so UTF-8 names survive.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20) c = '-';
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}

std::string freeDownloadPath(const std::string& dir, const std::string& name,
                             const std::function<bool(const std::string&)>& exists) {
  std::string path = joinPath(dir, name);
  if (!exists(path)) return path;
  // The number goes before the last extension ("report (1).pdf"); a name that starts with its only
  // dot has no extension.
  size_t dot = name.rfind('.');
  // Worked cases: "a.tar.gz" numbers as "a.tar (1).gz"; ".bashrc" has dot 0 and becomes ".bashrc
  // (1)".
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  std::string stem = name.substr(0, dot), ext = name.substr(dot);
  for (int n = 1;; ++n) {
    path = joinPath(dir, stem + " (" + std::to_string(n) + ")" + ext);
    if (!exists(path)) return path;
  }
}

bool plainFileName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxFileName && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::string saveDownload(const std::string& dir, std::string_view name, std::string_view bytes) {
  // Checked on the raw name, so "x/y.pdf" is refused rather than cut to its last segment.
  if (!plainFileName(name)) return "";
  std::string plain = downloadFileName(std::string(name));
  // lstat, so a dangling symbolic link also counts as taken.
  auto taken = [](const std::string& f) {
    struct stat st;
    return ::lstat(f.c_str(), &st) == 0;
  };
  // The name is taken with O_EXCL: a file of that name that appears between the look and the open
  // sends the loop to the next number.
  for (int tries = 0; tries < 100; ++tries) {
    std::string path = freeDownloadPath(dir, plain, taken);
    // O_NOFOLLOW refuses a link at the final name; O_EXCL fails with EEXIST if anything is there.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return "";
    }
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // A zero or failed write stops the loop; the short count makes whole false below.
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    bool whole = done == bytes.size();
    if (::close(fd) != 0) whole = false;
    if (whole) return path;
    ::unlink(path.c_str());
    return "";
  }
  return "";
}

void DownloadLog::started(const std::string& suggested, const std::string& path) {
  entries_.push_back({downloadFileName(suggested), path, State::Writing, ++serial_});
  // Beyond kKept entries the oldest goes; serial_ keeps counting, so serials stay unique for the
  // run.
  if (entries_.size() > kKept) entries_.pop_front();
}

void DownloadLog::mark(const std::string& path, State state) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->path == path) {
      // Newest first, so when a path was reused only its latest entry changes.
      if (it->state != State::Failed) it->state = state;
      return;
    }
}

void DownloadLog::finished(const std::string& path) { mark(path, State::Written); }
void DownloadLog::failed(const std::string& path) { mark(path, State::Failed); }

DownloadLog::Entry DownloadLog::latest(std::string_view name) const {
  // The page names the file as it offered it; the log keeps the name as the host cleaned it.
  std::string key = downloadFileName(std::string(name));
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->name == key) return *it;
  return {std::string(name), "", State::Unknown};
}

namespace {
bool regularFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

std::string downloadedFile(const DownloadLog& log, const std::string& dir, std::string_view name) {
  if (!plainFileName(name)) return "";
  DownloadLog::Entry e = log.latest(name);
  if (e.state == DownloadLog::State::Written && regularFile(e.path)) return e.path;
  std::string path = joinPath(dir, std::string(name));
  return regularFile(path) ? path : "";
}

}  // namespace kest
