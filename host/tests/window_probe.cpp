// The program as main.cpp runs it (start sequence, document keeper, window, close), with two
// differences for the real-window test and the benchmark: the data root and the web application's
// folder come from the command line, and a page script can report through the binding: a text
// "probe:<name> <value>" handed to kestSave is written to the report file as
// "<ms since process start> <name> <value>" instead of being saved; "probe:close" closes the window
// as SIGTERM does. The application folder is a copy of app/dist whose index.html loads a probe
// script (tools/probe-page.js).
//
//   window_probe <data root> <app folder> <report file>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "filetree.hpp"
#include "platform/window.hpp"
#include "start.hpp"

int main(int argc, char** argv) {
  auto t0 = std::chrono::steady_clock::now();
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_probe <data root> <app folder> <report file>\n");
    return 2;
  }
  std::FILE* report = std::fopen(argv[3], "a");
  if (!report) return 2;
  auto mark = [&](std::string_view what) {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(report, "%.1f %.*s\n", ms, static_cast<int>(what.size()), what.data());
    std::fflush(report);
  };
  kest::StartOptions opt;
  opt.root = argv[1];
  opt.appDir = argv[2];
  auto run = kest::startServing(opt, nullptr, mark);
  if (!run) return 1;
  mark("serving " + run->url);

  kest::platform::WindowSpec setup;
  setup.url = run->url;
  setup.origin = run->url.substr(0, run->url.size() - 1);
  setup.title = "الفارنو - نظام المصنع";
  setup.profileDir = run->folders.webview;
  if (kest::FileLookup files = kest::embeddedTree(nullptr))
    if (auto f = files("icon-192.png")) setup.icon192 = f->bytes;
  setup.stage = [&](std::string_view what) { mark(what); };
  kest::DocKeeper& keeper = *run->keeper;
  kest::platform::openWindow(
      setup,
      [&](std::string_view text) -> std::string {
        constexpr std::string_view probe = "probe:";
        if (text.substr(0, probe.size()) != probe) {
          std::string answer = kest::replyFor(keeper.hand(text, std::time(nullptr)));
          mark("handed " + std::to_string(text.size()) + " " + answer.substr(0, 2));
          return answer;
        }
        text.remove_prefix(probe.size());
        if (text.size() > 4000) {
          // A whole document: kept in a file beside the report.
          std::string path = std::string(argv[3]) + ".doc";
          if (std::FILE* f = std::fopen(path.c_str(), "w")) {
            size_t space = text.find(' ');
            std::string_view body = space == std::string_view::npos ? text : text.substr(space + 1);
            std::fwrite(body.data(), 1, body.size(), f);
            std::fclose(f);
          }
          mark(std::string(text.substr(0, text.find(' '))) + " " + path);
        } else {
          mark(text);
        }
        if (text == "close") ::kill(::getpid(), SIGTERM);
        return "ok";
      },
      [&](const std::string& message) { run->log.write(message); });
  keeper.close();
  mark("closed");
  std::fclose(report);
  std::fflush(nullptr);
  std::_Exit(0);
}
