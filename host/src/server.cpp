#include "server.hpp"

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "daycopies.hpp"

namespace kest {

bool hostAllowed(std::string_view host, int port) {
  std::string suffix = std::to_string(port);
  suffix.insert(suffix.begin(), ':');
  if (host.size() <= suffix.size() || host.substr(host.size() - suffix.size()) != suffix) return false;
  std::string_view name = host.substr(0, host.size() - suffix.size());
  if (name == "127.0.0.1") return true;
  if (name.size() != 9) return false;
  for (size_t i = 0; i < 9; ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != "localhost"[i]) return false;
  }
  return true;
}

void refuseSharedPorts(httplib::Server& svr) {
  svr.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
}

void plainRequest(const httplib::Request& req) {
  auto& r = const_cast<httplib::Request&>(req);
  r.headers.erase("Accept-Encoding");
  r.headers.erase("Range");
  r.ranges.clear();
}

WebServer::WebServer(Site site) : site_(std::move(site)) {
  // A taken port must be refused so that the next one is tried.
  refuseSharedPorts(svr_);
  // Nothing is compressed on the loopback (compressing a large start page would only cost time),
  // and a Range request gets the whole body.
  svr_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
    plainRequest(req);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  svr_.set_payload_max_length(kMaxBody);
  svr_.set_keep_alive_timeout(kIdleSeconds);
  svr_.set_read_timeout(kIdleSeconds, 0);
  svr_.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  auto h = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  svr_.Get(".*", h);
  svr_.Post(".*", h);
  svr_.Put(".*", h);
  svr_.Patch(".*", h);
  svr_.Delete(".*", h);
  svr_.Options(".*", h);
}

WebServer::~WebServer() { stop(); }

int WebServer::bind(int first, int last, std::string* error) {
  for (int p = first; p <= last; ++p) {
    errno = 0;
    if (svr_.bind_to_port("127.0.0.1", p)) {
      port_ = p;
      return p;
    }
    if (error) {
      *error =
          "listen tcp 127.0.0.1:" + std::to_string(p) + ": " + (errno ? std::strerror(errno) : "cannot bind");
    }
  }
  return 0;
}

void WebServer::serveInBackground() {
  thread_ = std::thread([this] {
    svr_.listen_after_bind();
    finished_ = true;
  });
}

void WebServer::stop() {
  if (!thread_.joinable()) return;
  // A stop that comes before the serving thread has started would be lost: repeat it until the
  // thread has ended.
  while (!finished_) {
    svr_.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  thread_.join();
}

void WebServer::handle(const httplib::Request& req, httplib::Response& res) const {
  if (!hostAllowed(req.get_header_value("Host"), port_)) {
    res.status = 403;
    res.set_content("forbidden", "text/plain; charset=utf-8");
    return;
  }
  const std::string& path = req.path;
  if (path == "/__kest") {
    res.set_content("kest-local", "text/plain; charset=utf-8");
    return;
  }
  res.set_header("Cache-Control", "no-store");
  if (path == "/__kest/doc") {
    // The start document has a route of its own: a page reads it as text, where one inline
    // element of tens of megabytes costs some browsers' HTML parsers minutes.
    auto doc = site_.document ? site_.document() : std::nullopt;
    if (!doc) {
      res.status = 404;
      res.set_content("no document", "text/plain; charset=utf-8");
      return;
    }
    res.set_header("X-Kest-Gen", std::to_string(doc->second));
    // Read from the snapshot a piece at a time: the document's text is never made whole, so an
    // answer costs the host a piece (and the snapshot's list of pointers), not a copy of tens of
    // megabytes.
    auto text = std::make_shared<DocText>(std::move(doc->first));
    auto reader = std::make_shared<DocText::Reader>(*text, kAnswerPiece);
    res.set_content_provider(text->size(), "application/json; charset=utf-8",
                             [text, reader](size_t, size_t, httplib::DataSink& sink) {
                               std::string_view p = reader->next();
                               return !p.empty() && sink.write(p.data(), p.size());
                             });
    return;
  }
  if (path == "/" || path == "/index.html") {
    if (site_.page) {
      auto [page, policy] = site_.page();
      if (!policy.empty()) res.set_header("Content-Security-Policy", policy);
      res.set_content(std::move(page), "text/html; charset=utf-8");
      return;
    }
    if (!site_.contentPolicy.empty()) res.set_header("Content-Security-Policy", site_.contentPolicy);
    res.set_content(site_.startPage, "text/html; charset=utf-8");
    return;
  }
  if (path.starts_with(kDayCopyPath) && site_.dayCopy) {
    if (auto text = site_.dayCopy(std::string_view(path).substr(kDayCopyPath.size()))) {
      res.set_content(*text, "application/json; charset=utf-8");
    } else {
      res.status = 404;
      res.set_content("404 page not found", "text/plain; charset=utf-8");
    }
    return;
  }
  if (!site_.backupsDir.empty() && serveDayCopies(path, site_.backupsDir, res)) return;
  if (site_.testSave && path == "/__test/save" && req.method == "POST") {
    res.set_content(site_.testSave(req.body), "text/plain; charset=utf-8");
    return;
  }
  std::optional<TreeFile> f;
  if (path.size() > 1 && path[0] == '/' && site_.files) f = site_.files(std::string_view(path).substr(1));
  if (!f) {
    res.status = 404;
    res.set_content("404 page not found", "text/plain; charset=utf-8");
    return;
  }
  res.set_content(f->bytes.data(), f->bytes.size(), std::string(f->type));
}

}  // namespace kest
