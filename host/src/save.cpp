#include "save.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "json.hpp"
#include "paths.hpp"

namespace kest {

namespace {

std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool fail(std::string* error, const std::string& what, const std::string& path) {
  if (error) *error = what + " " + path + ": " + std::strerror(errno);
  return false;
}

bool writeAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The pieces a document is written in: large enough that the calls cost nothing next to the
// flush, small enough to be nothing next to the document.
constexpr size_t kWritePiece = 1 << 20;

void syncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string dayCopyName(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "state-%Y-%m-%d.json", &tm);
  return buf;
}

namespace {

// write(fd) puts the whole content into the open temporary file; false (errno set) when it could not.
template <class Write>
bool writeFileDurably(const std::string& finalPath, Write&& write, bool noReplace, std::string* error) {
  std::string tmp = finalPath + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(error, "open", tmp);
  // A temporary file that could not be written whole is removed: on a full disk it would only
  // hold on to the space that is missing.
  auto dropTmp = [&](const char* what) {
    fail(error, what, tmp);
    int e = errno;
    ::unlink(tmp.c_str());
    errno = e;
    return false;
  };
  if (!write(fd)) {
    ::close(fd);
    return dropTmp("write");
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return dropTmp("fsync");
  }
  if (::close(fd) != 0) return dropTmp("close");
  int rc;
  if (noReplace) {
    rc = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, finalPath.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EEXIST) {
      ::unlink(tmp.c_str());
      errno = EEXIST;
      return fail(error, "exists", finalPath);
    }
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // File systems without an exclusive rename: check, then rename.
      struct stat st;
      if (::stat(finalPath.c_str(), &st) == 0) {
        ::unlink(tmp.c_str());
        errno = EEXIST;
        return fail(error, "exists", finalPath);
      }
      rc = ::rename(tmp.c_str(), finalPath.c_str());
    }
  } else {
    rc = ::rename(tmp.c_str(), finalPath.c_str());
  }
  if (rc != 0) return fail(error, "rename", tmp);
  syncDir(dirOf(finalPath));
  return true;
}

}  // namespace

bool writeDurably(const std::string& finalPath, std::string_view data, bool noReplace, std::string* error) {
  return writeFileDurably(
      finalPath, [&](int fd) { return writeAll(fd, data); }, noReplace, error);
}

bool writeDurably(const std::string& finalPath, const DocText& doc, bool noReplace, std::string* error) {
  return writeFileDurably(
      finalPath,
      [&](int fd) {
        DocText::Reader r(doc, kWritePiece);
        for (std::string_view p = r.next(); !p.empty(); p = r.next())
          if (!writeAll(fd, p)) return false;
        return true;
      },
      noReplace, error);
}

SaveResult saveHandedText(const SaveTarget& target, std::string_view text, std::time_t now) {
  std::string inner;
  std::optional<Handed> handed = handedDocument(text, inner);
  if (!handed) return SaveResult{};
  return saveDocumentText(target, handed->doc, now);
}

SaveResult saveDocumentText(const SaveTarget& target, std::string_view doc, std::time_t now) {
  SaveResult r;
  r.valid = true;
  r.stateWritten = writeDurably(target.stateFile, doc, false, &r.error);

  std::string copy = joinPath(target.backupsDir, dayCopyName(now));
  struct stat st;
  if (::stat(copy.c_str(), &st) == 0) return r;
  if (errno != ENOENT) {
    if (r.error.empty()) fail(&r.error, "stat", copy);
    return r;
  }
  std::string copyError;
  r.copyWritten = writeDurably(copy, doc, true, &copyError);
  if (r.error.empty()) r.error = copyError;
  return r;
}

}  // namespace kest
