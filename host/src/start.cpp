#include "start.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "json.hpp"
#include "startpage.hpp"

namespace kest {

std::optional<std::string> readStartDocument(const std::string& stateFile) {
  int fd = ::open(stateFile.c_str(), O_RDONLY | O_CLOEXEC);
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
  if (!ok || !isValidJson(text)) return std::nullopt;
  return text;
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
  std::optional<std::string> startDoc = readStartDocument(stateFile);
  SaveTarget save{stateFile, folders.backups};

  std::string error;
  FileLookup files = opt.appDir.empty() ? embeddedTree(&error) : folderTree(opt.appDir, &error);
  if (!files) return stop("FS-ERR " + error);
  StartInit init = buildInit(deskInitTemplate(), startDoc);
  startDoc.reset();
  std::optional<TreeFile> index = files("index.html");
  if (!index) return stop("INDEX-ERR open index.html: file does not exist");
  Site site{patchStartPage(index->bytes, init.script, init.docBlock), files, nullptr};
  if (opt.testRoutes) {
    // The window hands documents over one at a time; the test route keeps that order too.
    auto lock = std::make_shared<std::mutex>();
    site.testSave = [save, lock](std::string_view text) {
      std::lock_guard<std::mutex> hold(*lock);
      saveHandedText(save, text, std::time(nullptr));
    };
  }
  auto server = std::make_unique<WebServer>(std::move(site));
  int port = server->bind(opt.firstPort, opt.lastPort, &error);
  if (port == 0) return stop("LISTEN-ERR " + error);
  std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  log.write("START v98-web data=" + folders.root + " url=" + url);
  server->serveInBackground();
  return std::unique_ptr<Running>(new Running{folders, log, save, std::move(server), url});
}

}  // namespace kest
