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

#include "filetree.hpp"

namespace kest {

inline constexpr int kFirstPort = 47831;
inline constexpr int kLastPort = 47838;

struct Site {
  std::string startPage;
  FileLookup files;
  // GET /__kest/doc: the business document's text and its generation, or nothing.
  std::function<std::optional<std::pair<std::string, std::uint64_t>>()> document;
  // Test server only: POST /__test/save hands the body to this function and answers its reply.
  std::function<std::string(std::string_view)> testSave;
};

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
