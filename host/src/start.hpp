// The start sequence shared by the program and its test server: folders, event log, start document,
// start page, routes, port, serving.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "eventlog.hpp"
#include "json.hpp"
#include "keeper.hpp"
#include "paths.hpp"
#include "save.hpp"
#include "server.hpp"
#include "statefile.hpp"

namespace kest {

struct StartOptions {
  std::string root;  // the data root; "" resolves it the usual way
  int firstPort = kFirstPort;
  int lastPort = kLastPort;
  std::string appDir;       // serve this folder instead of the embedded tree (test server)
  bool testRoutes = false;  // add POST /__test/save (test server), answered as kestSave is
};

struct Running {
  Folders folders;
  EventLog log;
  SaveTarget save;
  std::shared_ptr<DocKeeper> keeper;  // the document between saves; close() it before the end
  std::unique_ptr<WebServer> server;
  std::string url;
};

// The state file's text when it can be read and is valid JSON.
std::optional<std::string> readStartDocument(const std::string& stateFile);

// What the page's kestSave resolves to: "ok <generation>" when saved, else "failed: <reason>".
std::string replyFor(const HandOver& h);

// Runs the start sequence up to serving. On a failure it logs the reason ("FS-ERR ", "INDEX-ERR ",
// "LISTEN-ERR ") and returns nothing, with the logged line in *failure when given. `stage` is told
// of the steps after serving began, from the keeper's and the server's threads: "state-ready" (see
// DocKeeper), "page-asked" and "page-made" (the start page's first request, and its answer made,
// which waits for the state file).
std::unique_ptr<Running> startServing(const StartOptions& opt, std::string* failure = nullptr,
                                      StageHook stage = {});

}  // namespace kest
