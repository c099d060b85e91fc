#include "server.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

#include "start.hpp"
#include "testutil.hpp"

namespace kest {
namespace {

using testing::readText;
using testing::TempDir;
using testing::writeText;

// Ports of this test file: 47960..47979.
constexpr int kPort = 47960;

// A listening socket on 127.0.0.1:port held by "another program".
class Taken {
 public:
  explicit Taken(int port, bool reusePort = false) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (reusePort) ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 1) == 0;
  }
  ~Taken() { ::close(fd_); }
  bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_;
};

Site testSite() {
  static const std::map<std::string, std::string, std::less<>> files = {
      {"index.html", "<html><head></head></html>"},
      {"app.js", "x()"},
      {"assets/index-1.css", "b{}"},
      {"assets/f.woff2", "w2"},
      {"assets/f.woff", "w1"},
      {"icon.svg", "<svg/>"},
      {"icon-192.png", "png"},
      {"manifest.webmanifest", "{}"},
  };
  FileLookup lookup = [](std::string_view path) -> std::optional<TreeFile> {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return TreeFile{it->second,
                    path.ends_with(".js")      ? "text/javascript"
                    : path.ends_with(".css")   ? "text/css"
                    : path.ends_with(".woff2") ? "font/woff2"
                    : path.ends_with(".woff")  ? "font/woff"
                    : path.ends_with(".svg")   ? "image/svg+xml"
                    : path.ends_with(".png")   ? "image/png"
                                               : "application/manifest+json",
                    nullptr};
  };
  return Site{"<html><head>START PAGE</head></html>", lookup, nullptr};
}

class Routes : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_EQ(server.bind(kPort, kPort, &error), kPort) << error;
    server.serveInBackground();
  }
  httplib::Result get(const std::string& path, httplib::Headers headers = {}) {
    httplib::Client cli("127.0.0.1", kPort);
    return cli.Get(path.c_str(), headers);
  }
  WebServer server{testSite()};
};

TEST_F(Routes, StartPageUnderBothNamesWithItsHeaders) {
  for (const char* path : {"/", "/index.html", "/index.html?v=2", "/?x"}) {
    auto r = get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "<html><head>START PAGE</head></html>") << path;
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
  }
}

TEST_F(Routes, ProbeAnswersKestLocalWithoutCacheControl) {
  auto r = get("/__kest");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "kest-local");
  EXPECT_EQ(r->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
  EXPECT_FALSE(r->has_header("Cache-Control"));
  EXPECT_EQ(get("/__kest/")->status, 404);
}

TEST_F(Routes, FilesCarryTheirTypeAndNoStore) {
  struct Case {
    const char* path;
    const char* type;
    const char* body;
  };
  const Case cases[] = {
      {"/app.js", "text/javascript", "x()"},
      {"/assets/index-1.css", "text/css", "b{}"},
      {"/assets/f.woff2", "font/woff2", "w2"},
      {"/assets/f.woff", "font/woff", "w1"},
      {"/icon.svg", "image/svg+xml", "<svg/>"},
      {"/icon-192.png", "image/png", "png"},
      {"/manifest.webmanifest", "application/manifest+json", "{}"},
  };
  for (const Case& c : cases) {
    auto r = get(c.path, {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, 200) << c.path;
    EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store") << c.path;
    EXPECT_FALSE(r->has_header("Content-Encoding")) << c.path;
    EXPECT_EQ(r->body, c.body) << c.path;
  }
}

TEST_F(Routes, MissingFilesAndFoldersAre404) {
  for (const char* path :
       {"/nope.js", "/assets", "/assets/", "/../index.html", "/assets/../app.js", "//app.js"}) {
    auto r = get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
  }
}

TEST_F(Routes, EveryMethodIsAnswered) {
  httplib::Client cli("127.0.0.1", kPort);
  auto post = cli.Post("/", "x=1", "application/x-www-form-urlencoded");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->body, "<html><head>START PAGE</head></html>");
  auto put = cli.Put("/__kest", "", "text/plain");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->body, "kest-local");
  auto del = cli.Delete("/app.js");
  ASSERT_TRUE(del);
  EXPECT_EQ(del->body, "x()");
  auto head = cli.Head("/app.js");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  // The test route exists only in the test server.
  EXPECT_EQ(cli.Post("/__test/save", "{}", "application/json")->status, 404);
}

TEST_F(Routes, OnlyTheLoopbackNamesWithTheBoundPortAreAnswered) {
  const std::string port = std::to_string(kPort);
  struct Case {
    std::string host;
    int status;
  };
  const Case cases[] = {
      {"127.0.0.1:" + port, 200},
      {"localhost:" + port, 200},
      {"LocalHost:" + port, 200},
      {"127.0.0.1", 403},
      {"localhost", 403},
      {"127.0.0.1:47999", 403},
      {"evil.example:" + port, 403},
      {"127.0.0.1.evil.example:" + port, 403},
      {"x127.0.0.1:" + port, 403},
      {"[::1]:" + port, 403},
      {"", 403},
  };
  for (const Case& c : cases) {
    for (const char* path : {"/", "/__kest", "/app.js"}) {
      auto r = get(path, {{"Host", c.host}});
      ASSERT_TRUE(r) << c.host;
      EXPECT_EQ(r->status, c.status) << c.host << " " << path;
      if (c.status == 403) {
        EXPECT_EQ(r->body.find("START PAGE"), std::string::npos);
      }
    }
  }
}

TEST(PortSearch, TakesTheFirstFreePortOfTheRange) {
  Taken a(kPort + 2), b(kPort + 3, true);
  ASSERT_TRUE(a.ok() && b.ok());
  WebServer server(testSite());
  std::string error;
  EXPECT_EQ(server.bind(kPort + 2, kPort + 5, &error), kPort + 4);
}

TEST(PortSearch, AllTakenGivesTheLastAttemptsError) {
  Taken a(kPort + 6), b(kPort + 7, true);
  ASSERT_TRUE(a.ok() && b.ok());
  WebServer server(testSite());
  std::string error;
  EXPECT_EQ(server.bind(kPort + 6, kPort + 7, &error), 0);
  EXPECT_EQ(error, "listen tcp 127.0.0.1:" + std::to_string(kPort + 7) + ": Address already in use");
}

// --- the start sequence ------------------------------------------------------------------------

std::vector<std::string> logLines(const std::string& root) {
  std::vector<std::string> lines;
  std::string text = readText(root + "/logs/app.log"), line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line.substr(line.find(' ') + 1));
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

TEST(StartSequence, FirstStartCreatesTheFoldersAndLogsOneStartLine) {
  TempDir tmp;
  std::string root = tmp / "cfg/VarnoKest";
  auto run = startServing({root, kPort + 10, kPort + 11, "", false});
  ASSERT_TRUE(run);
  for (const char* d : {"data", "backups", "logs", "webview"})
    EXPECT_TRUE(testing::exists(root + "/" + d)) << d;
  std::string url = "http://127.0.0.1:" + std::to_string(run->server->port()) + "/";
  EXPECT_EQ(run->url, url);
  EXPECT_EQ(logLines(root), std::vector<std::string>{"START v98-web data=" + root + " url=" + url});

  // The embedded start page, with no start document.
  httplib::Client cli("127.0.0.1", run->server->port());
  auto page = cli.Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<head>\n<script id=\"fa-desk-init\">"), std::string::npos);
  EXPECT_EQ(cli.Get("/__kest/doc")->status, 404);
}

TEST(StartSequence, TheStartDocumentHasItsOwnRouteAndNeverTheStartPage) {
  struct Case {
    const char* state;   // nullptr: no file
    const char* served;  // nullptr: 404
  };
  const Case cases[] = {
      {"{\"a\":\"</script>\"}", "{\"a\":\"</script>\"}"},
      {"{ \"a\" : [ {\"id\" : 1} ] }", "{\"a\":[{\"id\":1}]}"},  // compact, as the page writes it
      {"", nullptr},
      {"{\"a\":", nullptr},
      {nullptr, nullptr},
  };
  int port = kPort + 12;
  for (const Case& c : cases) {
    TempDir tmp;
    makeFolders(foldersOf(tmp.path()));
    if (c.state) writeText(tmp / "data/state.json", c.state);
    auto run = startServing({tmp.path(), port, port, "", false});
    ASSERT_TRUE(run);
    httplib::Client cli("127.0.0.1", port);
    auto page = cli.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body.find("</script>\"}"), std::string::npos);
    auto doc = cli.Get("/__kest/doc");
    ASSERT_TRUE(doc);
    if (c.served) {
      EXPECT_EQ(doc->status, 200);
      EXPECT_EQ(doc->body, c.served);
      EXPECT_EQ(doc->get_header_value("Cache-Control"), "no-store");
      EXPECT_EQ(doc->get_header_value("Content-Type"), "application/json; charset=utf-8");
      EXPECT_FALSE(doc->get_header_value("X-Kest-Gen").empty());
    } else {
      EXPECT_EQ(doc->status, 404) << (c.state ? c.state : "(none)");
    }
    auto foreign = cli.Get("/__kest/doc", {{"Host", "evil.example:" + std::to_string(port)}});
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 403);
    if (c.state) {
      EXPECT_EQ(readText(tmp / "data/state.json"), c.state);  // the start never changes it
    }
    ++port;
  }
}

TEST(StartSequence, FailuresAreLoggedAndEndTheStart) {
  TempDir tmp;
  std::string failure;
  EXPECT_FALSE(startServing({tmp / "a", kPort + 16, kPort + 16, tmp / "no-such-folder", false}, &failure));
  EXPECT_EQ(failure.rfind("FS-ERR ", 0), 0u);

  ASSERT_EQ(::mkdir((tmp / "empty").c_str(), 0755), 0);
  EXPECT_FALSE(startServing({tmp / "b", kPort + 16, kPort + 16, tmp / "empty", false}, &failure));
  EXPECT_EQ(failure.rfind("INDEX-ERR ", 0), 0u);

  Taken a(kPort + 16), b(kPort + 17);
  EXPECT_FALSE(startServing({tmp / "c", kPort + 16, kPort + 17, "", false}, &failure));
  std::vector<std::string> lines = logLines(tmp / "c");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "LISTEN-ERR listen tcp 127.0.0.1:" + std::to_string(kPort + 17) + ": Address already in use");
}

TEST(TestServer, SaveRouteRunsTheSaveHandler) {
  TempDir tmp;
  ASSERT_EQ(::mkdir((tmp / "app").c_str(), 0755), 0);
  writeText(tmp / "app/index.html", "<head></head>");
  writeText(tmp / "app/x.css", "b{}");
  auto run = startServing({tmp / "root", kPort + 18, kPort + 18, tmp / "app", true});
  ASSERT_TRUE(run);
  httplib::Client cli("127.0.0.1", kPort + 18);
  EXPECT_EQ(cli.Get("/x.css")->get_header_value("Content-Type"), "text/css");
  EXPECT_EQ(cli.Get("/../root/logs/app.log")->status, 404);
  auto r = cli.Post("/__test/save", "[\"{\\\"n\\\":1}\"]", "text/plain");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body.rfind("ok ", 0), 0u) << r->body;
  EXPECT_EQ(readText(tmp / "root/data/state.json"), "{\"n\":1}");
  // A change set against that generation, then one against a stale one.
  std::string gen = r->body.substr(3);
  auto c = cli.Post("/__test/save",
                    "{\"kestChange\":1,\"base\":" + gen + ",\"keys\":[\"n\"],\"set\":{\"n\":2},\"coll\":{}}",
                    "text/plain");
  EXPECT_EQ(c->body, "ok " + std::to_string(std::stoull(gen) + 1));
  auto stale = cli.Post(
      "/__test/save",
      "{\"kestChange\":1,\"base\":" + gen + ",\"keys\":[\"n\"],\"set\":{\"n\":3},\"coll\":{}}", "text/plain");
  EXPECT_EQ(stale->body.rfind("failed: ", 0), 0u);
  EXPECT_EQ(cli.Get("/__kest/doc")->body, "{\"n\":2}");
}

}  // namespace
}  // namespace kest
