// The host's benchmark: prints figures, fails on nothing.
//   varnokest-bench save  <document.json> <work dir>
//       the save handler on the document: validation alone, then the whole durable save (state
//       file and the day's copy, then the state file alone), median of several runs
//   varnokest-bench start <executable> <work dir> [<document.json>] [--serve]
//       process start to the first answer of /__kest, median of several runs; with a document it is
//       the start document. --serve: the executable is varnokest-serve (port given on its command line)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docstore.hpp"
#include "filetree.hpp"
#include "json.hpp"
#include "paths.hpp"
#include "save.hpp"
#include "start.hpp"
#include "startpage.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 7;
constexpr int kServePort = 47984;  // even: a probe never connects to itself on it

double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// CPU time of this process: the figure that does not depend on other programs' load.
double cpuMs() {
  timespec ts;
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int benchSave(const std::string& docPath, const std::string& work) {
  std::string doc = readFile(docPath);
  if (!kest::isValidJson(doc)) {
    std::fprintf(stderr, "not a JSON document: %s\n", docPath.c_str());
    return 1;
  }
  std::vector<double> validate, first, later, cpu;
  for (int i = 0; i < kRuns; ++i) {
    auto t0 = Clock::now();
    bool ok = kest::isValidJson(doc);
    validate.push_back(ms(t0, Clock::now()));
    if (!ok) return 1;

    fs::remove_all(work);
    kest::Folders f = kest::foldersOf(work);
    kest::makeFolders(f);
    kest::SaveTarget target{kest::joinPath(f.data, "state.json"), f.backups};
    std::time_t now = std::time(nullptr);
    t0 = Clock::now();
    kest::SaveResult r = kest::saveHandedText(target, doc, now);
    first.push_back(ms(t0, Clock::now()));
    if (!r.stateWritten || !r.copyWritten) {
      std::fprintf(stderr, "save failed: %s\n", r.error.c_str());
      return 1;
    }
    double c0 = cpuMs();
    t0 = Clock::now();
    r = kest::saveHandedText(target, doc, now);
    later.push_back(ms(t0, Clock::now()));
    cpu.push_back(cpuMs() - c0);
  }
  fs::remove_all(work);
  std::printf("  document: %.1f MB\n", static_cast<double>(doc.size()) / 1e6);
  std::printf("  validate (simdjson):                    %7.1f ms\n", median(validate));
  std::printf("  save, later in the day (state.json):    %7.1f ms   budget 150 ms  (CPU %.1f ms)\n",
              median(later), median(cpu));
  std::printf("  save, first of the day (+ day's copy):  %7.1f ms\n", median(first));
  return 0;
}

// GET <path> answered 200 (with `mark` in the answer when given).
bool probe(int port, const char* path = "/__kest", const char* mark = "kest-local", long waitUs = 300000) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval limit{waitUs / 1000000, waitUs % 1000000};  // never wait long on one attempt
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  // From another loopback address: a connection from 127.0.0.1 to a port nobody listens on yet can
  // be given that very port as its own and connect to itself (the port is in the ephemeral range),
  // which would count as the program serving.
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(0x7f000002);  // 127.0.0.2
  ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
  bool ok = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    std::string req = std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                      "\r\nConnection: close\r\n\r\n";
    if (::write(fd, req.data(), req.size()) == static_cast<ssize_t>(req.size())) {
      std::string got;
      char buf[512];
      ssize_t n;
      while ((n = ::read(fd, buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
      ok = got.rfind("HTTP/1.1 200", 0) == 0 && (!*mark || got.find(mark) != std::string::npos);
    }
  }
  ::close(fd);
  return ok;
}

// The port from the START line of the event log, or 0.
int portFromLog(const std::string& logPath) {
  std::string text = readFile(logPath);
  size_t at = text.find("url=http://127.0.0.1:");
  if (at == std::string::npos) return 0;
  return std::atoi(text.c_str() + at + 21);
}

int benchStart(const std::string& exe, const std::string& workDir, const std::string& docPath, bool serve) {
  // Absolute: a relative XDG_CONFIG_HOME is ignored, and the program would use the user's own folder.
  const std::string work = fs::absolute(workDir).string();
  std::vector<double> times, pages;
  for (int i = 0; i < kRuns; ++i) {
    fs::remove_all(work);
    fs::create_directories(work + "/VarnoKest/data");
    if (!docPath.empty()) fs::copy_file(docPath, work + "/VarnoKest/data/state.json");
    std::string root = work + "/VarnoKest";
    std::string logPath = root + "/logs/app.log";
    auto t0 = Clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
      std::freopen("/dev/null", "w", stdout);
      ::setenv("XDG_CONFIG_HOME", work.c_str(), 1);
      ::setenv("HOME", work.c_str(), 1);  // downloads the page starts stay in the work folder
      if (serve) {
        std::string port = std::to_string(kServePort);
        ::execl(exe.c_str(), exe.c_str(), "--port", port.c_str(), "--root", root.c_str(),
                static_cast<char*>(nullptr));
      } else {
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
    double took = -1;
    int port = 0;
    while (ms(t0, Clock::now()) < 10000) {
      port = serve ? kServePort : portFromLog(logPath);
      if (port && probe(port)) {
        took = ms(t0, Clock::now());
        break;
      }
      ::usleep(100);
    }
    // The start page waits for the document to be read.
    if (took >= 0 && probe(port, "/", "", 20000000)) pages.push_back(ms(t0, Clock::now()));
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (took < 0) {
      std::fprintf(stderr, "  no answer from %s within 10 s\n", exe.c_str());
      continue;
    }
    times.push_back(took);
  }
  fs::remove_all(work);
  if (times.empty()) return 1;
  std::printf("  %-38s  %7.1f ms   budget 50 ms\n",
              (std::string(serve ? "varnokest-serve" : "varnokest") +
               (docPath.empty() ? ", no state.json" : ", large state.json"))
                  .c_str(),
              median(times));
  if (!pages.empty())
    std::printf("  %-38s  %7.1f ms\n", "  to the start page (document read)", median(pages));
  return 0;
}

}  // namespace

// The start's work on a large start document: read and validate, then the document store.
int benchInit(const std::string& docPath) {
  std::vector<double> read, build, text;
  for (int i = 0; i < kRuns; ++i) {
    auto t0 = Clock::now();
    std::optional<std::string> doc = kest::readStartDocument(docPath);
    auto t1 = Clock::now();
    kest::DocStore store;
    size_t size = doc ? doc->size() : 0;
    if (!doc || !store.load(std::move(*doc))) return 1;
    auto t2 = Clock::now();
    std::string back = store.text();
    auto t3 = Clock::now();
    if (back.size() != size) return 1;
    read.push_back(ms(t0, t1));
    build.push_back(ms(t1, t2));
    text.push_back(ms(t2, t3));
  }
  std::printf("  start document: read and validate         %7.1f ms\n", median(read));
  std::printf("  start document: into the document store   %7.1f ms\n", median(build));
  std::printf("  document store: whole text for the page   %7.1f ms\n", median(text));
  return 0;
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "init") return benchInit(args[1]);
  if (args.size() == 3 && args[0] == "save") return benchSave(args[1], args[2]);
  if (args.size() >= 3 && args[0] == "start") {
    bool serve = std::find(args.begin(), args.end(), "--serve") != args.end();
    args.erase(std::remove(args.begin(), args.end(), "--serve"), args.end());
    return benchStart(args[1], args[2], args.size() > 3 ? args[3] : "", serve);
  }
  std::fprintf(stderr,
               "usage: varnokest-bench save <doc.json> <dir> | start <exe> <dir> [<doc.json>] [--serve]\n");
  return 2;
}
