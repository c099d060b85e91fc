// The start sequence shared by the program and its test server: folders, event log, start document,
// start page, routes, port, serving.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "eventlog.hpp"
#include "paths.hpp"
#include "save.hpp"
#include "server.hpp"

namespace kest {

struct StartOptions {
  std::string root;  // the data root; "" resolves it the usual way
  int firstPort = kFirstPort;
  int lastPort = kLastPort;
  std::string appDir;       // serve this folder instead of the embedded tree (test server)
  bool testRoutes = false;  // add POST /__test/save (test server)
};

struct Running {
  Folders folders;
  EventLog log;
  SaveTarget save;
  std::unique_ptr<WebServer> server;
  std::string url;
};

// The state file's text when it can be read and is valid JSON.
std::optional<std::string> readStartDocument(const std::string& stateFile);

// Runs the start sequence up to serving. On a failure it logs the reason ("FS-ERR ", "INDEX-ERR ",
// "LISTEN-ERR ") and returns nothing, with the logged line in *failure when given.
std::unique_ptr<Running> startServing(const StartOptions& opt, std::string* failure = nullptr);

}  // namespace kest
