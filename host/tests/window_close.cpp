// The window in a real WebKitGTK view (run on a virtual display by CTest): SIGTERM right after the
// page stored a document still hands that document over before the window closes, by the close
// itself; a page that never answers holds the close for the bound only; a download lands in the
// Downloads folder without overwriting the file already there.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "filetree.hpp"
#include "platform/window.hpp"
#include "server.hpp"
#include "startpage.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Outcome {
  std::vector<std::string> saved;
  std::vector<std::string> log;
  double signalToSaveMs = -1;
  double signalToCloseMs = -1;
};

Clock::time_point signalled;
std::string downloaded;  // the download test waits for this file

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// A start page with the start-up script and a body script; the page asks for "ready" when it is
// done, and the server then sends SIGTERM to the program, as a system shutdown would.
Outcome run(const std::string& bodyScript, const std::string& profile, int port) {
  std::string page =
      kest::patchStartPage("<html><head></head><body><script>" + bodyScript + "</script></body></html>",
                           kest::deskInitScript(kest::deskInitTemplate(), ""));
  kest::FileLookup files = [](std::string_view path) -> std::optional<kest::TreeFile> {
    if (path == "ready" || (path == "poll" && !downloaded.empty() && exists(downloaded))) {
      signalled = Clock::now();
      ::kill(::getpid(), SIGTERM);
    }
    return std::nullopt;
  };
  // Each run keeps its server (and port) until the program ends, as the program does.
  auto& server = *new kest::WebServer(kest::Site{page, files, nullptr, nullptr, "", nullptr});
  std::string error;
  if (server.bind(port, port, &error) != port) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  server.serveInBackground();
  Outcome out;
  kest::platform::WindowSpec setup;
  setup.url = "http://127.0.0.1:" + std::to_string(port) + "/";
  setup.origin = setup.url.substr(0, setup.url.size() - 1);
  setup.title = "test";
  setup.profileDir = profile;
  kest::platform::openWindow(
      setup,
      [&](std::string_view text) {
        out.saved.emplace_back(text);
        // A hand-over that comes before the signal counts as immediate.
        out.signalToSaveMs =
            signalled == Clock::time_point{}
                ? 0
                : std::chrono::duration<double, std::milli>(Clock::now() - signalled).count();
        return std::string("ok");
      },
      [&](const std::string& m) { out.log.push_back(m); });
  out.signalToCloseMs = std::chrono::duration<double, std::milli>(Clock::now() - signalled).count();
  return out;
}

int failures = 0;

void check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what);
  if (!ok) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_close <profile folder>\n");
    return 2;
  }
  std::string profile = argv[1];
  // The Downloads folder: HOME/Downloads here (no user-dirs setting). Set before the first window,
  // which reads the user's folders once.
  std::string home = profile + "/home";
  std::string dir = home + "/Downloads";
  ::mkdir(profile.c_str(), 0755);
  ::mkdir(home.c_str(), 0755);
  ::mkdir(dir.c_str(), 0755);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);

  // Stored right before the close, in a page whose timers no longer run: the start-up script's
  // 600 ms hand-over can never come, so the document reaches the host only through the close.
  // (The store waits until the first hand-over, 1.5 s after the start, has found nothing.)
  Outcome late =
      run("setTimeout(() => {"
          "  window.setTimeout = () => 0;"
          "  localStorage.setItem('fa-off-varno-eg-data', '{\"late\":1}');"
          "  fetch('/ready');"
          "}, 1700);",
          profile, 47975);
  check(late.saved.size() == 1 && late.saved[0] == "{\"late\":1}",
        "an edit stored right before SIGTERM is saved by the close itself");
  // Bounds are loose on purpose: the machine may be busy; what they show is which wait was taken.
  check(late.signalToSaveMs >= 0 && late.signalToSaveMs < 4500,
        "it is handed over before the close's bound for a page that never answers");
  check(!late.log.empty() && late.log.back() == "WINDOW-CLOSED", "WINDOW-CLOSED is logged");

  // A page whose save queue never finishes: the close waits for the bound, then goes on.
  Outcome stuck =
      run("window.__kestFlush = () => new Promise(() => {});"
          "localStorage.setItem('fa-off-varno-eg-data', '{\"stuck\":1}');"
          "fetch('/ready');",
          profile, 47976);
  // At least the 5 s bound; at most that plus whatever a loaded machine takes to close a window.
  check(stuck.signalToCloseMs > 4500 && stuck.signalToCloseMs < 30000,
        "a page that never answers holds the close for the 5 s bound, then goes on");
  check(!stuck.log.empty() && stuck.log.back() == "WINDOW-CLOSED", "and the window closes");
  std::printf("signal to save %.0f ms; stuck page closed after %.0f ms\n", late.signalToSaveMs,
              stuck.signalToCloseMs);

  std::ofstream(dir + "/report.txt") << "earlier";
  downloaded = dir + "/report (1).txt";
  run("const a = document.createElement('a');"
      "a.href = URL.createObjectURL(new Blob(['new'], {type: 'text/plain'}));"
      "a.download = 'report.txt'; document.body.appendChild(a); a.click();"
      "setInterval(() => fetch('/poll'), 100); setTimeout(() => fetch('/ready'), 15000);",
      profile, 47977);
  std::ifstream earlier(dir + "/report.txt"), fresh(downloaded);
  std::string e, f;
  std::getline(earlier, e);
  std::getline(fresh, f);
  check(e == "earlier", "a download never overwrites a file in Downloads");
  check(f == "new", "it gets a numbered name instead");
  std::fflush(nullptr);
  std::_Exit(failures ? 1 : 0);
}
