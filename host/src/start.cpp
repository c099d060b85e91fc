#include "start.hpp"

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

#include "json.hpp"
#include "startpage.hpp"

namespace kest {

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
  std::string notice;
  if (!keeper->opened().fault.empty())
    notice = damagedNotice(keeper->opened(), newestDayCopy(folders.backups));
  Site site{patchStartPage(index->bytes, deskInitScript(deskInitTemplate(), notice)),
            files,
            nullptr,
            nullptr,
            "",
            nullptr};
  site.document = [keeper] { return keeper->current(); };
  site.contentPolicy = contentPolicy(site.startPage);
  site.dayCopy = [backups = folders.backups](std::string_view name) -> std::optional<std::string> {
    if (!isDayCopyName(name)) return std::nullopt;
    return readDocumentFile(joinPath(backups, std::string(name)));
  };
  site.backupsDir = folders.backups;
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
