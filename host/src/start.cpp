#include "start.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "json.hpp"
#include "startpage.hpp"

namespace kest {

std::optional<std::string> readWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0)
    text.reserve(static_cast<size_t>(st.st_size));  // one allocation
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<std::string> readStartDocument(const std::string& stateFile) {
  std::optional<std::string> text = readWholeFile(stateFile);
  if (!text || !isValidJson(*text)) return std::nullopt;
  return text;
}

std::string replyFor(const HandOver& h) {
  if (h.ok) return "ok " + std::to_string(h.gen);
  return "failed: " + (h.error.empty() ? std::string("not saved") : h.error);
}

std::unique_ptr<Running> startServing(const StartOptions& opt, std::string* failure) {
  Folders folders = foldersOf(opt.root.empty() ? dataRoot() : opt.root);
  makeFolders(folders);
  EventLog log(folders.logs);
  auto stop = [&](const std::string& line) -> std::unique_ptr<Running> {
    log.write(line);
    if (failure) *failure = line;
    return nullptr;
  };
  std::string stateFile = joinPath(folders.data, "state.json");
  SaveTarget save{stateFile, folders.backups};

  std::string error;
  FileLookup files = opt.appDir.empty() ? embeddedTree(&error) : folderTree(opt.appDir, &error);
  if (!files) return stop("FS-ERR " + error);
  std::optional<TreeFile> index = files("index.html");
  if (!index) return stop("INDEX-ERR open index.html: file does not exist");
  // The document is read (and its journal folded in) before anything is served.
  auto keeper = std::make_shared<DocKeeper>(save, log);
  keeper->open(std::time(nullptr));
  Site site{patchStartPage(index->bytes, deskInitTemplate()), files, nullptr, nullptr};
  site.document = [keeper] { return keeper->current(); };
  if (opt.testRoutes) {
    site.testSave = [keeper](std::string_view text) {
      return replyFor(keeper->hand(text, std::time(nullptr)));
    };
  }
  auto server = std::make_unique<WebServer>(std::move(site));
  int port = server->bind(opt.firstPort, opt.lastPort, &error);
  if (port == 0) return stop("LISTEN-ERR " + error);
  std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  log.write("START v98-web data=" + folders.root + " url=" + url);
  server->serveInBackground();
  return std::unique_ptr<Running>(new Running{folders, log, save, keeper, std::move(server), url});
}

}  // namespace kest
