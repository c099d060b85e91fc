// Printing in a real WebKitGTK view (run on a virtual display by CTest): the paper the page tells
// through kestPaper before window.print() is the paper of the printed file, A5 and A4, portrait and
// landscape; a print the page told nothing about is A4 portrait. Each print goes to a PDF file
// ("Print to File", no dialog) whose page size pdfinfo reads.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "filetree.hpp"
#include "platform/window.hpp"
#include "server.hpp"
#include "startpage.hpp"

namespace {

// Ports of this test: 47940..47944, one per run. The run (port) whose window is open: a page of an
// earlier run may still ask its server while its window closes, or after.
std::atomic<int> current{0};

// A PDF file is complete once it ends with its end-of-file mark.
bool complete(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string s = ss.str();
  return s.size() > 6 && s.find("%%EOF", s.size() - 8) != std::string::npos;
}

// Opens a page that tells `paper` (nothing when empty) and prints a few lines of Arabic text; the
// window closes once the PDF is written (the page keeps asking), or after 30 s.
void printWith(const std::string& paper, const std::string& pdf, const std::string& profile, int port) {
  std::string told = paper.empty() ? "Promise.resolve()" : "window.kestPaper('" + paper + "')";
  std::string page = kest::patchStartPage(
      "<html dir=\"rtl\"><head></head><body><h1>فاتورة</h1><p>مرتبة 120×190</p><script>"
      "setTimeout(() => " +
          told +
          ".then(() => {"
          "  window.print();"
          "  setInterval(() => fetch('/poll'), 100);"
          "  setTimeout(() => fetch('/ready'), 30000);"
          "}), 300);"
          "</script></body></html>",
      kest::deskInitScript(kest::deskInitTemplate(), ""));
  // Once only, and only for the open window: SIGTERM with no window left to close ends the test.
  auto stopped = std::make_shared<std::atomic<bool>>(false);
  kest::FileLookup files = [port, pdf, stopped](std::string_view path) -> std::optional<kest::TreeFile> {
    if (current == port && (path == "ready" || (path == "poll" && complete(pdf))) && !stopped->exchange(true))
      ::kill(::getpid(), SIGTERM);
    return std::nullopt;
  };
  auto& server = *new kest::WebServer(kest::Site{page, files, nullptr, nullptr, "", nullptr});
  std::string error;
  if (server.bind(port, port, &error) != port) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  current = port;
  server.serveInBackground();
  kest::platform::WindowSpec setup;
  setup.url = "http://127.0.0.1:" + std::to_string(port) + "/";
  setup.origin = setup.url.substr(0, setup.url.size() - 1);
  setup.title = "test";
  setup.profileDir = profile;
  setup.printToFile = pdf;
  kest::platform::openWindow(
      setup, [](std::string_view) { return std::string("ok"); },
      [](const std::string& m) { std::printf("log: %s\n", m.c_str()); });
  current = 0;
}

// "420 x 595 pts (A5)" from pdfinfo's "Page size:" line, or "" when the file cannot be read.
std::string pageSize(const std::string& path) {
  std::string cmd = "pdfinfo '" + path + "' 2>/dev/null";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "";
  char line[256];
  std::string size;
  while (std::fgets(line, sizeof line, p)) {
    std::string l = line;
    if (l.rfind("Page size:", 0) == 0) {
      size = l.substr(10);
      size.erase(0, size.find_first_not_of(' '));
      size.erase(size.find_last_not_of("\n ") + 1);
    }
  }
  ::pclose(p);
  return size;
}

int failures = 0;

void check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_print <profile folder>\n");
    return 2;
  }
  std::string profile = argv[1];
  ::mkdir(profile.c_str(), 0755);
  ::setenv("HOME", profile.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", profile.c_str(), 1);

  // Points (1/72 inch), as pdfinfo rounds them: A5 is 148 × 210 mm, A4 210 × 297 mm.
  struct Case {
    const char* told;
    const char* size;
  };
  const Case cases[] = {
      {"A5 portrait", "420 x 595 pts (A5)"},
      {"A5 landscape", "595 x 420 pts (A5)"},
      {"A4 landscape", "842 x 595 pts (A4)"},
      {"A4 portrait", "595 x 842 pts (A4)"},
      {"", "595 x 842 pts (A4)"},
  };
  int port = 47940;
  for (const Case& c : cases) {
    std::string pdf = profile + "/print-" + std::to_string(port) + ".pdf";
    std::remove(pdf.c_str());
    printWith(c.told, pdf, profile, port++);
    std::string size = pageSize(pdf);
    check(size == c.size,
          std::string("told \"") + c.told + "\": printed on " + (size.empty() ? "nothing" : size));
  }
  std::fflush(nullptr);
  std::_Exit(failures ? 1 : 0);
}
