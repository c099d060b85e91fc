// Where a download the page starts is saved: never over a file already there; and where each
// download of this run went, so that the page can ask for one to be shown by the name it offered.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace kest {

// A safe file name from the name a download suggests: the last path segment, with control characters
// and slashes replaced; "download" when nothing is left.
std::string downloadFileName(const std::string& suggested);

// dir/name, or the first free of dir/"stem (1).ext", "stem (2).ext", ... when that is taken.
std::string freeDownloadPath(const std::string& dir, const std::string& name,
                             const std::function<bool(const std::string&)>& exists);

// A file name the page hands the host (the file to show, the PDF to write): one name, never a path
// or a way out of the folder. Not empty, at most kMaxFileName bytes, no "/", no NUL, no "..".
constexpr size_t kMaxFileName = 255;
bool plainFileName(std::string_view name);

// Writes `bytes` into a new file in `dir` under the page's `name` (made plain by downloadFileName),
// numbered as freeDownloadPath numbers it when the name is taken; never over a file, a link or a
// folder already there, even one that appears meanwhile. Gives the path written, or "" when the
// name is not a plain file name or the file could not be written whole (nothing is left behind).
std::string saveDownload(const std::string& dir, std::string_view name, std::string_view bytes);

// The downloads of this run, by the name each was offered under (after downloadFileName), with
// the path it was written to: "a.pdf" offered twice went to "a.pdf" and then "a (1).pdf", and
// the page knows only "a.pdf". Keeps the latest kKept downloads.
class DownloadLog {
 public:
  static constexpr size_t kKept = 64;
  enum class State { Unknown, Writing, Written, Failed };
  struct Entry {
    std::string name;  // the offered name
    std::string path;  // where it is written
    State state = State::Writing;
    size_t serial = 0;  // 1 for the run's first download, then counting up
  };

  void started(const std::string& suggested, const std::string& path);
  // WebKit reports "finished" after a failed download too: a failed one stays failed.
  void finished(const std::string& path);
  void failed(const std::string& path);
  // The serial of the latest download started (0 before the first).
  size_t serial() const { return serial_; }
  // The latest download offered under `name`; state Unknown when there is none.
  Entry latest(std::string_view name) const;

 private:
  void mark(const std::string& path, State state);
  std::deque<Entry> entries_;
  size_t serial_ = 0;
};

// The file to show for a name the page gives: the latest download offered under that name once it
// is written and still a regular file, else dir/name when that is a regular file; "" when the name
// is not a plain file name or neither is there.
std::string downloadedFile(const DownloadLog& log, const std::string& dir, std::string_view name);

}  // namespace kest
