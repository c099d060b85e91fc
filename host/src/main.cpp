// varnokest: the program. No command line; everything it reports goes to the event log.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "filetree.hpp"
#include "platform/window.hpp"
#include "start.hpp"

int main() {
  auto run = kest::startServing({});
  if (!run) return 0;

  kest::platform::WindowSpec setup;
  setup.url = run->url;
  setup.origin = run->url.substr(0, run->url.size() - 1);
  setup.title = "الفارنو - نظام المصنع";
  setup.profileDir = run->folders.webview;
  if (kest::FileLookup files = kest::embeddedTree(nullptr)) {
    if (auto f = files("icon-192.png")) setup.icon192 = f->bytes;
    if (auto f = files("icon-512.png")) setup.icon512 = f->bytes;
  }
  const kest::EventLog log = run->log;
  kest::DocKeeper& keeper = *run->keeper;
  kest::platform::openWindow(
      setup, [&](std::string_view text) { return kest::replyFor(keeper.hand(text, std::time(nullptr))); },
      [&](const std::string& message) { log.write(message); });
  // Changes acknowledged from the journal go into state.json before the process ends.
  keeper.close();

  // The server ends with the process; its threads may still hold idle connections of the closed view.
  std::fflush(nullptr);
  std::_Exit(0);
}
