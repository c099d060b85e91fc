// The loopback web server: the start page, the liveness probe and the application's files.
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "docstore.hpp"
#include "filetree.hpp"

namespace kest {

inline constexpr int kFirstPort = 47831;
inline constexpr int kLastPort = 47838;

// The largest request body the server reads; larger ones get 413 unread. The largest legitimate
// body is a whole business document (the generated large document, years of a busy factory, is
// 26.5 MB); 256 MB leaves ten times that, while one request can never take more memory than this.
inline constexpr size_t kMaxBody = 256u << 20;
// Seconds a connection may stay silent (before a request, or between keep-alive requests; also
// each read of a request) before the server closes it. The page's own requests come at once over
// the loopback; another program's idle sockets free their thread after this.
inline constexpr time_t kIdleSeconds = 2;
// Worker threads: each open connection holds one while it is served or idle. The view opens at
// most six at a time; the rest is room for other local programs' idle sockets.
inline constexpr size_t kThreads = 32;
// The pieces the start document's answer is written in.
inline constexpr size_t kAnswerPiece = 256u << 10;

// The path of the day copies the page may open after a damaged start: kDayCopyPath + name.
inline constexpr std::string_view kDayCopyPath = "/__kest/backups/";

struct Site {
  std::string startPage;
  FileLookup files;
  // GET /__kest/doc: the business document and its generation, or nothing. The answer is written
  // from the snapshot in pieces.
  std::function<std::optional<std::pair<DocText, std::uint64_t>>()> document;
  // Test server only: POST /__test/save hands the body to this function and answers its reply.
  std::function<std::string(std::string_view)> testSave;
  // The Content-Security-Policy header of the start page ("" for none).
  std::string contentPolicy;
  // The text of a day copy by its name, or nothing (a name of another form, missing, damaged).
  std::function<std::optional<std::string>(std::string_view name)> dayCopy;
  // The folder of the day copies that /__kest/days lists and serves by day ("" for no such route).
  std::string backupsDir = {};
  // When set, the start page and its Content-Security-Policy header come from here instead of
  // startPage and contentPolicy, at each request of "/". It may wait: the program serves while the
  // document is still being read, and the start page carries what reading it found.
  std::function<std::pair<std::string, std::string>()> page = nullptr;
};

// What every server of the program does (also the factory server's):
// - binds with SO_REUSEADDR only, never SO_REUSEPORT, so a taken port fails to bind instead of
//   being shared with the program that holds it;
void refuseSharedPorts(httplib::Server& svr);
// - drops a request's Accept-Encoding and Range before routing: answers are never compressed and
//   never cut into ranges (the library builds a multi-range answer in memory, one copy of the body
//   per range: 300 ranges of a large document exhaust the memory). Call it from the pre-routing
//   handler.
void plainRequest(const httplib::Request& req);

// True for "127.0.0.1:<port>" and "localhost:<port>", the only hosts the server answers.
bool hostAllowed(std::string_view host, int port);

class WebServer {
 public:
  explicit WebServer(Site site);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds 127.0.0.1 on the first port of [first, last] that no other socket holds. Returns the
  // port, or 0 with the error of the last attempt.
  int bind(int first, int last, std::string* error);
  // Serves on a thread of its own until stop() or the end of the process.
  void serveInBackground();
  void stop();
  int port() const { return port_; }

 private:
  void handle(const httplib::Request& req, httplib::Response& res) const;

  Site site_;
  httplib::Server svr_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> finished_{false};
};

}  // namespace kest
