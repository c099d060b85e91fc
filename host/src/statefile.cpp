/*
 * Reads the state file and the day copies at start. readWholeFile is the one reader.
 * readDocumentFile and openStateFile strip a byte-order mark and judge the text with
 * documentFault, which also fills the record counts. openStateFile returns a StartFile whose
 * fields tell the caller what was found: a document, a missing file, an unreadable file to leave
 * in place, or a damaged file moved aside under a timestamped name. newestDayCopy and
 * damagedNotice turn that result into the JSON notice the start page shows.
 */
#include "statefile.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "memory.hpp"
#include "paths.hpp"

namespace kest {

std::optional<std::string> readWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  struct stat st;
  // The file size is only a capacity hint. Reading goes on until read returns 0, so a file that
  // changes size meanwhile is still read to its end.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    text.reserve(static_cast<size_t>(st.st_size));  // one allocation
    adviseHugePages(text.data(), text.capacity());
  }
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    // A read interrupted by a signal is retried. Any other error drops the whole text.
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  // close may change errno, so the read's errno is saved and restored. This lets openStateFile
  // tell a missing file (ENOENT) from other failures.
  int e = errno;
  ::close(fd);
  errno = e;
  if (!ok) return std::nullopt;
  return text;
}

namespace {

// The text from its first byte after a byte-order mark (kept as one string, no copy when absent).
void dropBom(std::string& text) {
  // A byte-order mark is three bytes, so when withoutBom shortens the text, the first three bytes
  // are erased in place.
  if (withoutBom(text).size() != text.size()) text.erase(0, 3);
}

// Moves a file to a name that is not taken, never replacing anything. Returns the name used.
std::optional<std::string> moveAside(const std::string& from, const std::string& base, std::string* error) {
  // Tries base, then base-2 up to base-100. A taken name moves on to the next one, and any other
  // error ends the loop.
  for (int i = 1; i <= 100; ++i) {
    std::string to = i == 1 ? base : base + "-" + std::to_string(i);
    // With RENAME_NOREPLACE the rename fails with EEXIST instead of replacing an existing target.
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // File systems without an exclusive rename: a hard link never replaces either.
      rc = ::link(from.c_str(), to.c_str());
      // The source is unlinked only after the link exists, so the file always keeps at least one
      // name.
      if (rc == 0) ::unlink(from.c_str());
    }
    if (rc == 0) {
      size_t slash = to.rfind('/');
      // Only the last path component is returned, since the notice names the file within the same
      // folder.
      return slash == std::string::npos ? to : to.substr(slash + 1);
    }
    if (errno != EEXIST) break;
  }
  if (error) *error = std::strerror(errno);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> readDocumentFile(const std::string& path, RecordCounts* counts) {
  std::optional<std::string> text = readWholeFile(path);
  if (!text) return std::nullopt;
  dropBom(*text);
  if (!documentFault(*text, counts).empty()) return std::nullopt;
  return text;
}

StartFile openStateFile(const std::string& stateFile, std::time_t now) {
  StartFile f;
  // errno is cleared first so the failure can be judged by ENOENT. A missing file leaves fault and
  // keep empty, and the start then runs without a document.
  errno = 0;
  std::optional<std::string> read = readWholeFile(stateFile);
  if (!read) {
    if (errno != ENOENT) {
      f.fault = std::string("could not be read: ") + std::strerror(errno);
      f.keep = "it could not be read at start";
    }
    return f;
  }
  std::string text = std::move(*read);
  read.reset();
  dropBom(text);
  f.fault = documentFault(text, &f.counts);
  if (f.fault.empty()) {
    f.doc = std::move(text);
    return f;
  }
  // Counts from a rejected text are dropped, so they never describe a document that was not taken.
  f.counts.clear();
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  // Example: 15 January 2026 at 14:05:09 local time gives "state.json.damaged-20260115-140509".
  std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", &tm);
  std::string error;
  if (auto moved = moveAside(stateFile, stateFile + stamp, &error))
    f.movedTo = *moved;
  else
    f.keep = "it is damaged and could not be moved aside (" + error + ")";
  return f;
}

bool isDayCopyName(std::string_view name) {
  // Example: "state-2026-12-15.json" passes, and "state-2026-1-15.json" fails on its length. Any
  // digits pass, so a month such as 13 is accepted here.
  constexpr std::string_view form = "state-dddd-dd-dd.json";
  if (name.size() != form.size()) return false;
  for (size_t i = 0; i < form.size(); ++i) {
    bool digit = name[i] >= '0' && name[i] <= '9';
    if (form[i] == 'd' ? !digit : name[i] != form[i]) return false;
  }
  return true;
}

std::optional<DayCopy> newestDayCopy(const std::string& backupsDir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(backupsDir, ec)) {
    std::string name = entry.path().filename().string();
    if (isDayCopyName(name)) names.push_back(name);
  }
  std::sort(names.rbegin(), names.rend());  // the date orders the names: newest first
  for (const std::string& name : names) {
    RecordCounts counts;
    if (!readDocumentFile(joinPath(backupsDir, name), &counts)) continue;
    size_t records = 0;
    // A copy that parses but holds no records is skipped, so an empty document is never offered in
    // place of the damaged one.
    for (const auto& [key, n] : counts) records += n;
    if (records > 0) return DayCopy{name, records};
  }
  return std::nullopt;
}

std::string damagedNotice(const StartFile& start, const std::optional<DayCopy>& copy) {
  nlohmann::json n = {{"file", start.movedTo}, {"reason", start.fault}, {"copy", nullptr}};
  if (copy) n["copy"] = {{"name", copy->name}, {"records", copy->records}};
  return n.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace kest
