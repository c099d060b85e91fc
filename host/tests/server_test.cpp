/*
 * Starts WebServer instances on loopback ports and checks the routes, the Host check, answers to
 * raw requests the client library would not send, the port search and the startServing sequence.
 * Each fixture or test binds its own port within this file's range, so servers from different
 * tests do not meet. Taken holds ports as another program would, and Raw sends bytes directly and
 * reads until the server closes. The Routes and Hostile fixtures bind and call serveInBackground
 * in SetUp, before any request. startServing creates the folders, writes the start log line and
 * returns a run holding the server and its URL.
 */
#include "server.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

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
  // SO_REUSEADDR lets a port be bound again right after an earlier test closed it. SO_REUSEPORT,
  // when asked for, lets the port search check that such a port still counts as taken.
  explicit Taken(int port, bool reusePort = false) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (reusePort) ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // ok_ is false if either bind or listen failed, so tests assert it before relying on the port
    // being held.
    ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 1) == 0;
  }
  ~Taken() { ::close(fd_); }
  bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_;
};

Site testSite() {
  // std::less<> makes the map's find accept the string_view path without building a string.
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
    // The content type comes from the path's suffix; any suffix not listed, html included, falls
    // to the manifest type.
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
  // The first field is the page the tests expect at / and /index.html; the remaining fields are
  // left empty or null here.
  return Site{"<html><head>START PAGE</head></html>", lookup, nullptr, nullptr, "", nullptr};
}

class Routes : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // bind(first, last, error) returns the port it took, or 0 when none in the range was free;
    // with a one-port range that must be kPort itself.
    ASSERT_EQ(server.bind(kPort, kPort, &error), kPort) << error;
    server.serveInBackground();
  }
  httplib::Result get(const std::string& path, httplib::Headers headers = {}) {
    // A client per call, so each request carries only the headers given here.
    httplib::Client cli("127.0.0.1", kPort);
    return cli.Get(path.c_str(), headers);
  }
  WebServer server{testSite()};
};

TEST_F(Routes, StartPageUnderBothNamesWithItsHeaders) {
  // The query string plays no part in matching: both names, with or without one, give the same
  // page.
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
  // Only the exact path is the probe; a trailing slash makes it a missing file.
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
    // A client that offers compression still gets the body as stored, with no Content-Encoding.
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
  // Bare folders, paths climbing with "..", and a doubled slash all get 404 instead of being
  // resolved.
  for (const char* path :
       {"/nope.js", "/assets", "/assets/", "/../index.html", "/assets/../app.js", "//app.js"}) {
    auto r = get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
  }
}

// The method plays no part in routing: POST, PUT and DELETE get the same bodies as GET on those
// paths, and HEAD gets 200.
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
        // A refused answer must not carry the start page.
        EXPECT_EQ(r->body.find("START PAGE"), std::string::npos);
      }
    }
  }
}

// --- requests another local program could send ---------------------------------------------------

// A raw connection to the server, for requests the client library would not send.
class Raw {
 public:
  explicit Raw(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    timeval tv{15, 0};  // a bound for the test only: the server answers or closes long before
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~Raw() { ::close(fd_); }
  bool ok() const { return ok_; }
  // MSG_NOSIGNAL keeps a send to a socket the server has closed from raising SIGPIPE. The result
  // is not checked, because the test judges by what it reads back.
  void send(const std::string& s) { (void)::send(fd_, s.data(), s.size(), MSG_NOSIGNAL); }
  // Everything until the server closes the connection (or the bound passes: then "TIMEOUT").
  std::string readToEnd() {
    std::string out;
    char buf[65536];
    for (;;) {
      // recv returns 0 when the server closes. A negative result after the SO_RCVTIMEO bound means
      // the connection was held open, marked by "TIMEOUT". An interrupted call returns what was
      // read so far.
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n == 0) return out;
      if (n < 0) return errno == EINTR ? out : out + "TIMEOUT";
      out.append(buf, static_cast<size_t>(n));
    }
  }

 private:
  int fd_;
  bool ok_;
};

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_EQ(server.bind(kPort + 19, kPort + 19, &error), kPort + 19) << error;
    server.serveInBackground();
  }
  static Site bigSite() {
    Site site = testSite();
    // A start page of over 1 MB, so one copy of the body is easy to tell from many.
    site.startPage = "<html><head></head>" + std::string(1 << 20, 'x') + "</html>";
    return site;
  }
  // Raw requests must name the bound port in Host, or the Host check would answer 403 before the
  // behaviour under test.
  const std::string host = "Host: 127.0.0.1:" + std::to_string(kPort + 19) + "\r\n";
  WebServer server{bigSite()};
  // Builds the big site again only to learn its page size, which is the body length each full
  // answer must have.
  static size_t server_page_size() { return bigSite().startPage.size(); }
};

TEST_F(Hostile, RangeRequestsGetTheWholeBodyOnce) {
  std::string many = "bytes=0-";
  // Three hundred ranges, each covering the whole page. Answered as asked, they would multiply the
  // 1 MB body, so the server must ignore Range and send the page once with 200.
  for (int i = 0; i < 299; ++i) many += ",0-";
  for (const std::string& range : {many, std::string("bytes=0-9"), std::string("bytes=-5")}) {
    Raw c(kPort + 19);
    ASSERT_TRUE(c.ok());
    c.send("GET / HTTP/1.1\r\n" + host + "Range: " + range + "\r\nConnection: close\r\n\r\n");
    std::string answer = c.readToEnd();
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << range.substr(0, 20) << answer.substr(0, 200);
    // One copy of the page: no part per range.
    EXPECT_EQ(answer.size() - answer.find("\r\n\r\n") - 4, server_page_size()) << range.substr(0, 20);
    EXPECT_EQ(answer.find("multipart/byteranges"), std::string::npos);
  }
  // A Range header that does not read as one is refused before any body is made.
  Raw c(kPort + 19);
  c.send("GET / HTTP/1.1\r\n" + host + "Range: x\r\nConnection: close\r\n\r\n");
  std::string answer = c.readToEnd();
  // A Range that does not parse gets 416 with an empty body.
  EXPECT_EQ(answer.rfind("HTTP/1.1 416 ", 0), 0u) << answer.substr(0, 200);
  EXPECT_NE(answer.find("Content-Length: 0\r\n"), std::string::npos);
}

TEST_F(Hostile, ABodyOverTheLimitIsRefusedUnread) {
  Raw c(kPort + 19);
  ASSERT_TRUE(c.ok());
  // The declared length is one over kMaxBody while only a few bytes follow. The 413 must come from
  // the header alone, or readToEnd would wait until its bound.
  c.send("POST / HTTP/1.1\r\n" + host + "Content-Length: " + std::to_string(kMaxBody + 1) +
         "\r\nConnection: close\r\n\r\nonly a few bytes");
  std::string answer = c.readToEnd();
  EXPECT_EQ(answer.rfind("HTTP/1.1 413 ", 0), 0u) << answer.substr(0, 200);
  // A body within the limit is read and answered.
  httplib::Client cli("127.0.0.1", kPort + 19);
  // 1 MB falls within kMaxBody, so this body is read in full and answered.
  auto r = cli.Post("/__kest", std::string(1 << 20, 'b'), "text/plain");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "kest-local");
}

TEST_F(Hostile, IdleConnectionsAreClosedAndDoNotHoldUpThePage) {
  std::vector<std::unique_ptr<Raw>> idle;
  for (int i = 0; i < 20; ++i) {
    idle.push_back(std::make_unique<Raw>(kPort + 19));
    ASSERT_TRUE(idle.back()->ok());
  }
  // Twenty connections stay silent, one of them with a request line that never ends; they must not
  // keep a new client from being answered.
  idle[0]->send("GET / HTTP/1.1\r\n");  // a request that never ends
  // The page's request is answered while the sockets above sit there, before any of them times out.
  httplib::Client cli("127.0.0.1", kPort + 19);
  // One second plus 500,000 microseconds: the probe must be answered within 1.5 s.
  cli.set_read_timeout(1, 500000);
  auto r = cli.Get("/__kest");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "kest-local");
  // Every idle connection is closed by the server (the bound of 15 s is only the test's own).
  for (auto& c : idle) EXPECT_EQ(c->readToEnd().find("TIMEOUT"), std::string::npos);
}

TEST(PortSearch, TakesTheFirstFreePortOfTheRange) {
  Taken a(kPort + 2), b(kPort + 3, true);
  ASSERT_TRUE(a.ok() && b.ok());
  WebServer server(testSite());
  std::string error;
  // kPort+2 is held plainly and kPort+3 with SO_REUSEPORT; both count as taken, so the search from
  // kPort+2 to kPort+5 lands on kPort+4.
  EXPECT_EQ(server.bind(kPort + 2, kPort + 5, &error), kPort + 4);
}

TEST(PortSearch, AllTakenGivesTheLastAttemptsError) {
  Taken a(kPort + 6), b(kPort + 7, true);
  ASSERT_TRUE(a.ok() && b.ok());
  WebServer server(testSite());
  std::string error;
  EXPECT_EQ(server.bind(kPort + 6, kPort + 7, &error), 0);
  // With every port taken the result is 0, and error holds the message for the last port tried,
  // kPort+7.
  EXPECT_EQ(error, "listen tcp 127.0.0.1:" + std::to_string(kPort + 7) + ": Address already in use");
}

// --- the start sequence ------------------------------------------------------------------------

std::vector<std::string> logLines(const std::string& root) {
  std::vector<std::string> lines;
  std::string text = readText(root + "/logs/app.log"), line;
  for (char c : text) {
    if (c == '\n') {
      // Each line drops everything up to and including its first space before it is compared; text
      // after the last newline is not collected.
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
  // The fields are the root, the first and last port, an app folder (empty here, so the embedded
  // page is used) and a flag that is true only where a test uses the /__test/save route.
  auto run = startServing({root, kPort + 10, kPort + 11, "", false});
  ASSERT_TRUE(run);
  for (const char* d : {"data", "backups", "logs", "webview"})
    EXPECT_TRUE(testing::exists(root + "/" + d)) << d;
  std::string url = "http://127.0.0.1:" + std::to_string(run->server->port()) + "/";
  EXPECT_EQ(run->url, url);
  // A first start logs exactly one line, naming the data root and the URL.
  EXPECT_EQ(logLines(root), std::vector<std::string>{"START v98-web data=" + root + " url=" + url});

  // The embedded start page, with no start document.
  httplib::Client cli("127.0.0.1", run->server->port());
  auto page = cli.Get("/");
  ASSERT_TRUE(page);
  // The embedded page gets a script inserted right after <head>.
  EXPECT_NE(page->body.find("<head>\n<script id=\"fa-desk-init\">"), std::string::npos);
  // With no state file the document route answers 404.
  EXPECT_EQ(cli.Get("/__kest/doc")->status, 404);
}

TEST(StartSequence, TheStartDocumentHasItsOwnRouteAndNeverTheStartPage) {
  struct Case {
    const char* state;   // nullptr: no file
    const char* served;  // nullptr: 404
  };
  // A valid file is served in compact form. A "</script>" inside it must never reach the page,
  // because the document travels only through /__kest/doc. An empty, cut-short or missing file
  // gives 404.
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
    // Each case starts its own server on the next port.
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
      // X-Kest-Gen carries the generation that a change must name as its base.
      EXPECT_FALSE(doc->get_header_value("X-Kest-Gen").empty());
    } else {
      EXPECT_EQ(doc->status, 404) << (c.state ? c.state : "(none)");
    }
    // The Host check guards the document route as well.
    auto foreign = cli.Get("/__kest/doc", {{"Host", "evil.example:" + std::to_string(port)}});
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 403);
    if (c.state) {
      // The start never changes the file: a good one stays, a damaged one is moved aside whole.
      std::string kept = readText(tmp / "data/state.json");
      // A damaged file was renamed with the prefix "state.json.damaged-"; its bytes, read from
      // there, must equal what was written.
      for (const auto& e : std::filesystem::directory_iterator(tmp / "data"))
        if (e.path().filename().string().starts_with("state.json.damaged-")) kept = readText(e.path());
      EXPECT_EQ(kept, c.state);
    }
    ++port;
  }
}

TEST(StartSequence, TheStartDocumentIsAnsweredInPiecesAsItWasWhenAskedForWhileChangesArrive) {
  // Large enough for several of the answer's pieces.
  std::string doc = "{\"customers\":[";
  // Six thousand records, each with a 100-character note, make the document larger than three
  // answer pieces.
  for (int i = 1; i <= 6000; ++i)
    doc += (i > 1 ? "," : "") + ("{\"id\":" + std::to_string(i) + ",\"n\":\"عميل رقم " + std::to_string(i) +
                                 "\",\"note\":\"" + std::string(100, 'x') + "\"}");
  doc += "],\"next\":6001}";
  ASSERT_GT(doc.size(), 3 * kAnswerPiece);
  TempDir tmp;
  ASSERT_EQ(::mkdir((tmp / "app").c_str(), 0755), 0);
  writeText(tmp / "app/index.html", "<head></head>");
  makeFolders(foldersOf(tmp / "root"));
  writeText(tmp / "root/data/state.json", doc);
  int port = kPort + 8;
  // The last argument enables /__test/save, used below to hand over a change mid-answer.
  auto run = startServing({tmp / "root", port, port, tmp / "app", true});
  ASSERT_TRUE(run);
  httplib::Client cli("127.0.0.1", port), other("127.0.0.1", port);

  // A change handed over after the first piece has arrived does not reach this answer.
  std::string body, gen, saved;
  auto res = cli.Get(
      "/__kest/doc",
      [&](const httplib::Response& r) {
        // The header callback runs before any body bytes, so the generation is known in time to
        // serve as the change's base.
        gen = r.get_header_value("X-Kest-Gen");
        EXPECT_EQ(r.get_header_value("Content-Length"), std::to_string(doc.size()));
        return true;
      },
      [&](const char* data, size_t n) {
        // Only on the first piece, while body is still empty, a second client posts a change:
        // delete id 1, put id 6001, set next to 6002. The answer already under way must still be
        // the original document.
        if (body.empty()) {
          auto c = other.Post("/__test/save",
                              "{\"kestChange\":1,\"base\":" + gen +
                                  ",\"keys\":[\"customers\",\"next\"],\"set\":{\"next\":6002},\"coll\":{"
                                  "\"customers\":{\"put\":[{\"id\":6001}],\"del\":[1]}}}",
                              "text/plain");
          if (c) saved = c->body;
        }
        body.append(data, n);
        return true;
      });
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // A save answers "ok " followed by the new generation.
  EXPECT_EQ(saved.rfind("ok ", 0), 0u) << saved;
  EXPECT_TRUE(body == doc) << "the answer is not the document as it was asked for (" << body.size()
                           << " bytes)";

  // The next answer is the changed document, as a whole-document save would write it.
  auto next = cli.Get("/__kest/doc");
  ASSERT_TRUE(next);
  std::string changed = doc;
  // The expected text drops the first record with its comma, the span from "{\"id\":1," to
  // "{\"id\":2,". It then replaces the last 14 characters, "],\"next\":6001}", with the new record
  // and the new next value.
  changed.erase(changed.find("{\"id\":1,"), changed.find("{\"id\":2,") - changed.find("{\"id\":1,"));
  changed.replace(changed.size() - 14, 14, ",{\"id\":6001}],\"next\":6002}");
  EXPECT_TRUE(next->body == changed) << next->body.substr(next->body.size() - 40);
  // The generation the save reported is the one the next answer carries.
  EXPECT_EQ(next->get_header_value("X-Kest-Gen"), saved.substr(3));
}

TEST(StartSequence, FailuresAreLoggedAndEndTheStart) {
  TempDir tmp;
  std::string failure;
  // A missing app folder ends the start with a failure beginning "FS-ERR ".
  EXPECT_FALSE(startServing({tmp / "a", kPort + 16, kPort + 16, tmp / "no-such-folder", false}, &failure));
  EXPECT_EQ(failure.rfind("FS-ERR ", 0), 0u);

  ASSERT_EQ(::mkdir((tmp / "empty").c_str(), 0755), 0);
  // An app folder without index.html ends it with "INDEX-ERR ".
  EXPECT_FALSE(startServing({tmp / "b", kPort + 16, kPort + 16, tmp / "empty", false}, &failure));
  EXPECT_EQ(failure.rfind("INDEX-ERR ", 0), 0u);

  Taken a(kPort + 16), b(kPort + 17);
  // With both ports taken the start fails, and the log holds a single LISTEN-ERR line naming the
  // last port tried.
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
  // A path climbing out of the app folder is refused, even toward a file that exists.
  EXPECT_EQ(cli.Get("/../root/logs/app.log")->status, 404);
  // The array is unwrapped to its one string before saving, as saveHandedText does.
  auto r = cli.Post("/__test/save", "[\"{\\\"n\\\":1}\"]", "text/plain");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body.rfind("ok ", 0), 0u) << r->body;
  EXPECT_EQ(readText(tmp / "root/data/state.json"), "{\"n\":1}");
  // A change set against that generation, then one against a stale one.
  std::string gen = r->body.substr(3);
  auto c = cli.Post("/__test/save",
                    "{\"kestChange\":1,\"base\":" + gen + ",\"keys\":[\"n\"],\"set\":{\"n\":2},\"coll\":{}}",
                    "text/plain");
  // A change against the current generation is accepted and raises the generation by one.
  EXPECT_EQ(c->body, "ok " + std::to_string(std::stoull(gen) + 1));
  auto stale = cli.Post(
      "/__test/save",
      "{\"kestChange\":1,\"base\":" + gen + ",\"keys\":[\"n\"],\"set\":{\"n\":3},\"coll\":{}}", "text/plain");
  // The same base is now stale, so the change is refused with "failed: " and the document keeps n
  // equal to 2.
  EXPECT_EQ(stale->body.rfind("failed: ", 0), 0u);
  EXPECT_EQ(cli.Get("/__kest/doc")->body, "{\"n\":2}");
}

}  // namespace
}  // namespace kest
