// varnokest-serve: the program's web server without the window, for tests.
// Usage: varnokest-serve [--port N] [--root DIR] [--app DIR]
//   --port N    serve on port N only (default: the first free port of 47831..47838)
//   --root DIR  the data root (default: the program's own)
//   --app DIR   serve the files of DIR instead of the embedded application (read at each request;
//               index.html once at start)
// Adds POST /__test/save, which runs the save handler on the request body. Prints the root URL.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "start.hpp"

int main(int argc, char** argv) {
  kest::StartOptions opt;
  opt.testRoutes = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--port" && hasValue) {
      char* end = nullptr;
      long p = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || p <= 0 || p > 65535) {
        std::cerr << "varnokest-serve: bad port " << argv[i] << "\n";
        return 2;
      }
      opt.firstPort = opt.lastPort = static_cast<int>(p);
    } else if (a == "--root" && hasValue) {
      opt.root = argv[++i];
    } else if (a == "--app" && hasValue) {
      opt.appDir = argv[++i];
    } else {
      std::cerr << "usage: varnokest-serve [--port N] [--root DIR] [--app DIR]\n";
      return 2;
    }
  }
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // the server's threads inherit the mask

  std::string failure;
  auto run = kest::startServing(opt, &failure);
  if (!run) {
    std::cerr << "varnokest-serve: " << failure << "\n";
    return 1;
  }
  std::cout << run->url << std::endl;
  int sig = 0;
  sigwait(&stopSignals, &sig);
  // Like the program: changes acknowledged from the journal go into state.json first, then the
  // server ends with the process.
  run->keeper->close();
  std::fflush(nullptr);
  std::_Exit(0);
}
