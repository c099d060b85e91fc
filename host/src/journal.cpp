/*
 * Builds and parses the journal text: `journalHeader` and `journalEntry` produce the lines that
 * `appendJournal` writes, and `readJournal` reads them back. Reading stops at the first entry
 * whose length, layout or hash does not check out.
 */
#include "journal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "docstore.hpp"
#include "start.hpp"

namespace kest {

namespace {

std::string hex16(std::uint64_t h) {
  char buf[17];
  // Lower-case and zero-padded to 16 digits, which is the only form `parseHex16` accepts.
  std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
  return buf;
}

bool parseHex16(std::string_view s, std::uint64_t* out) {
  if (s.size() != 16) return false;
  std::uint64_t v = 0;
  for (char c : s) {
    // Upper-case hex digits are rejected.
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | static_cast<std::uint64_t>(d);
  }
  *out = v;
  return true;
}

constexpr std::string_view kHead = "kest-journal 1 ";

}  // namespace

std::string journalHeader(std::uint64_t base) { return std::string(kHead) + hex16(base) + "\n"; }

std::string journalEntry(std::string_view change) {
  // For example, the change "{}" becomes "2 <16 hex digits>\n{}\n".
  std::string out = std::to_string(change.size()) + " " + hex16(contentHash(change)) + "\n";
  out.append(change);
  out += '\n';
  return out;
}

JournalRead readJournal(const std::string& path) {
  JournalRead r;
  std::optional<std::string> text = readWholeFile(path);
  if (!text) return r;
  std::string_view s = *text;
  size_t nl = s.find('\n');
  // With an unreadable header, the whole file counts as torn and `present` stays false.
  if (nl == std::string_view::npos || s.substr(0, kHead.size()) != kHead ||
      !parseHex16(s.substr(kHead.size(), nl - kHead.size()), &r.base)) {
    r.tornBytes = s.size();
    return r;
  }
  r.present = true;
  size_t at = nl + 1;
  while (at < s.size()) {
    size_t eol = s.find('\n', at);
    size_t space = s.find(' ', at);
    std::uint64_t want = 0;
    size_t len = 0;
    bool ok = eol != std::string_view::npos && space != std::string_view::npos && space < eol &&
              parseHex16(s.substr(space + 1, eol - space - 1), &want);
    if (ok) {
      std::string_view n = s.substr(at, space - at);
      // At most 11 digits keeps `stoull` from overflowing and bounds the claimed length.
      ok = !n.empty() && n.size() < 12;
      for (char c : n) ok = ok && c >= '0' && c <= '9';
      if (ok) len = std::stoull(std::string(n));
    }
    // The entry must end with a newline exactly `len` bytes after its header line.
    ok = ok && eol + 1 + len + 1 <= s.size() && s[eol + 1 + len] == '\n';
    std::string_view item = ok ? s.substr(eol + 1, len) : std::string_view();
    if (!ok || contentHash(item) != want) break;
    r.items.emplace_back(item);
    at = eol + 1 + len + 1;
  }
  // Counted from the start of the first rejected entry, or 0 when everything parsed.
  r.tornBytes = s.size() - at;
  return r;
}

bool appendJournal(const std::string& path, std::string_view entry, std::string* error) {
  // There is no `O_CREAT`: the file must already exist, with its header written by other code.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "open " + path + ": " + std::strerror(errno);
    return false;
  }
  const char* p = entry.data();
  size_t left = entry.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as a failure, so the loop cannot spin forever.
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data is flushed before returning true, so an acknowledged entry survives a crash.
  if (ok && ::fdatasync(fd) != 0) ok = false;
  if (!ok && error) *error = "write " + path + ": " + std::strerror(errno);
  // A close error is recorded only when nothing failed earlier, so the first reason is the one
  // kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    if (error) *error = "close " + path + ": " + std::strerror(errno);
  }
  return ok;
}

}  // namespace kest
