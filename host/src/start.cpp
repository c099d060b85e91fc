/*
 * Runs the start sequence up to serving: makes the folders, opens the event log, picks the served
 * file tree (embedded or a folder), starts a DocKeeper that reads the state file on its own
 * thread, wires the site's routes to it, then binds a port and serves in the background. Each
 * route is a lambda holding shared pointers to the keeper and to a start page built once under a
 * std::once_flag. The first page request therefore waits for the keeper's result, and later
 * requests reuse the stored HTML and policy. Every failure before serving goes through one helper
 * that logs the line, copies it to *failure and returns null.
 */
#include "start.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "json.hpp"
#include "memory.hpp"
#include "startpage.hpp"

namespace kest {

std::optional<std::string> readStartDocument(const std::string& stateFile) {
  std::optional<std::string> text = readWholeFile(stateFile);
  if (!text || !isValidJson(*text)) return std::nullopt;
  return text;
}

// Example: a successful hand-over with gen 7 gives "ok 7", and a failed one with an empty error
// gives "failed: not saved".
std::string replyFor(const HandOver& h) {
  if (h.ok) return "ok " + std::to_string(h.gen);
  return "failed: " + (h.error.empty() ? std::string("not saved") : h.error);
}

std::unique_ptr<Running> startServing(const StartOptions& opt, std::string* failure, StageHook stage) {
  keepLargeBlocksApart();
  // An empty root in the options falls back to dataRoot().
  Folders folders = foldersOf(opt.root.empty() ? dataRoot() : opt.root);
  makeFolders(folders);
  EventLog log(folders.logs);
  // Every early exit goes through this helper, so the logged line and *failure always match. It
  // captures log and failure by reference and is only called inside this function.
  auto stop = [&](const std::string& line) -> std::unique_ptr<Running> {
    log.write(line);
    if (failure) *failure = line;
    return nullptr;
  };
  std::string stateFile = joinPath(folders.data, "state.json");
  SaveTarget save{stateFile, folders.backups};

  std::string error;
  // An empty appDir selects the embedded tree. Either lookup reports its failure through error,
  // which is reused later for the bind error.
  FileLookup files = opt.appDir.empty() ? embeddedTree(&error) : folderTree(opt.appDir, &error);
  if (!files) return stop("FS-ERR " + error);
  std::optional<TreeFile> index = files("index.html");
  if (!index) return stop("INDEX-ERR open index.html: file does not exist");
  // The document is read (and its journal folded in) on a thread of its own while the server
  // starts and the window opens; the start page and the document wait for it (the keeper does).
  auto keeper = std::make_shared<DocKeeper>(save, log, KeepOptions{}, stage);
  keeper->openInBackground(std::time(nullptr));
  Site site{"", files, nullptr, nullptr, "", nullptr};
  // Made once, at the first request: the start-up script carries the notice of a damaged state file.
  struct StartPage {
    std::once_flag made;
    std::string html, policy;
  };
  auto page = std::make_shared<StartPage>();
  // The lambda copies the TreeFile and the backups path and holds page and keeper by shared
  // pointer, so it stays usable after startServing returns and its locals are gone.
  site.page = [page, keeper, index = *index, backups = folders.backups, stage] {
    std::call_once(page->made, [&] {
      if (stage) stage("page-asked");
      std::string notice;
      // keeper->opened() is where the wait for the state file happens. A non-empty fault means
      // state.json was not taken, so the notice also names the newest day copy with records.
      if (!keeper->opened().fault.empty()) notice = damagedNotice(keeper->opened(), newestDayCopy(backups));
      page->html = patchStartPage(index.bytes, deskInitScript(deskInitTemplate(), notice));
      page->policy = contentPolicy(page->html);
      if (stage) stage("page-made");
    });
    // Returns copies of the stored strings. Once call_once has completed they are never written
    // again, so concurrent requests all get the same page and policy.
    return std::make_pair(page->html, page->policy);
  };
  site.document = [keeper] { return keeper->snapshot(); };
  // Only names of the form state-dddd-dd-dd.json reach the file system, so a request cannot name
  // another file in the backups folder or a path outside it.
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
  // A port of 0 means binding failed, and error then holds the reason.
  if (port == 0) return stop("LISTEN-ERR " + error);
  std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  log.write("START v98-web data=" + folders.root + " url=" + url);
  // The server runs on its own thread from here. Running takes ownership of it and shares the
  // keeper, which must be closed before the end.
  server->serveInBackground();
  return std::unique_ptr<Running>(new Running{folders, log, save, keeper, std::move(server), url});
}

}  // namespace kest
