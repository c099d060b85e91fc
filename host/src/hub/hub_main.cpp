// varnokest-hub: the factory server. Several machines of one factory share one set of books through
// it; its state is in PostgreSQL.
//
//   varnokest-hub init    --db CONNINFO --secret FILE --owner NAME [--factory-name NAME]
//       creates the tables, factory 1 with an empty document, the secret file (when missing) and
//       the owner's account. The password comes from VARNOKEST_OWNER_PASSWORD or from the first
//       line of the standard input, never from the command line (which every user sees in ps).
//   varnokest-hub serve   --db CONNINFO --secret FILE --listen HOST:PORT [--listen ...]
//                         [--allow-origin URL ...]
//       serves on exactly the addresses given (no default: the owner decides who can reach it).
//   varnokest-hub factory --db CONNINFO --id N --name NAME      adds a factory (or renames it)
//   varnokest-hub import  --db CONNINFO --factory N FILE        a state.json becomes its document
//
// CONNINFO is libpq's ("host=/srv/varnokest/db dbname=varnokest"); VARNOKEST_HUB_DB is used when
// --db is not given, so that a password in it is not shown in ps either.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "eventlog.hpp"
#include "hub/auth.hpp"
#include "hub/hub.hpp"
#include "hub/pg.hpp"
#include "hub/schema.hpp"

namespace {

std::mutex logLock;

void logLine(const std::string& message) {
  std::lock_guard<std::mutex> lock(logLock);
  std::cerr << kest::logLine(std::time(nullptr), message) << std::flush;
}

int usage() {
  std::cerr << "usage:\n"
               "  varnokest-hub init    --db CONNINFO --secret FILE --owner NAME [--factory-name NAME]\n"
               "  varnokest-hub serve   --db CONNINFO --secret FILE --listen HOST:PORT [--listen ...] "
               "[--allow-origin URL ...]\n"
               "  varnokest-hub factory --db CONNINFO --id N --name NAME\n"
               "  varnokest-hub import  --db CONNINFO --factory N FILE\n"
               "The owner's password is read from VARNOKEST_OWNER_PASSWORD or the standard input;\n"
               "CONNINFO from VARNOKEST_HUB_DB when --db is not given.\n";
  return 2;
}

// The password, from the environment or one line of the standard input (not echoed on a terminal).
std::string readPassword() {
  if (const char* p = std::getenv("VARNOKEST_OWNER_PASSWORD")) return p;
  bool tty = isatty(STDIN_FILENO);
  termios old{};
  if (tty) {
    std::cerr << "owner's password (8 characters at least): " << std::flush;
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  std::getline(std::cin, line);
  if (tty) {
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::cerr << "\n";
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool splitListen(const std::string& a, std::string* host, int* port) {
  size_t colon = a.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  *host = a.substr(0, colon);
  if (host->size() > 2 && host->front() == '[' && host->back() == ']')
    *host = host->substr(1, host->size() - 2);
  char* end = nullptr;
  long p = std::strtol(a.c_str() + colon + 1, &end, 10);
  if (*end != '\0' || p <= 0 || p > 65535) return false;
  *port = static_cast<int>(p);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  std::multimap<std::string, std::string> opts;
  std::vector<std::string> files;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a.starts_with("--")) {
      if (i + 1 >= argc) return usage();
      opts.emplace(a.substr(2), argv[++i]);
    } else {
      files.push_back(a);
    }
  }
  auto one = [&](const std::string& key) -> std::string {
    auto it = opts.find(key);
    return it == opts.end() ? "" : it->second;
  };
  std::string conninfo = one("db");
  if (conninfo.empty()) {
    if (const char* e = std::getenv("VARNOKEST_HUB_DB")) conninfo = e;
  }
  if (conninfo.empty()) return usage();
  if (!kest::hub::cryptoInit()) {
    std::cerr << "varnokest-hub: libsodium cannot start\n";
    return 1;
  }
  kest::hub::Pg db(conninfo);
  std::string error;
  if (!db.connect(&error)) {
    std::cerr << "varnokest-hub: cannot reach the database: " << error << "\n";
    return 1;
  }

  if (command == "init") {
    std::string owner = one("owner");
    std::string secretFile = one("secret");
    if (owner.empty() || secretFile.empty()) return usage();
    std::string factoryName = opts.count("factory-name") ? one("factory-name") : "المصنع";
    bool created = false;
    if (!kest::hub::loadOrCreateSecret(secretFile, &created, &error)) {
      std::cerr << "varnokest-hub: " << error << "\n";
      return 1;
    }
    if (!kest::hub::createSchema(db, &error) || !kest::hub::putFactory(db, 1, factoryName, &error)) {
      std::cerr << "varnokest-hub: " << error << "\n";
      return 1;
    }
    std::string password = readPassword();
    long long id = 0;
    switch (kest::hub::createAccount(db, owner, password, "owner", std::nullopt, &id, &error)) {
      case kest::hub::Made::Ok:
        std::cout << "owner " << kest::hub::cleanUserName(owner) << " created; the tables are ready\n";
        return 0;
      case kest::hub::Made::Exists:
        std::cerr << "varnokest-hub: the tables are ready; an account named "
                  << kest::hub::cleanUserName(owner) << " already exists and was left as it is\n";
        return 3;
      case kest::hub::Made::BadName:
        std::cerr << "varnokest-hub: the owner's name must be 3 to 40 English letters and digits\n";
        return 2;
      case kest::hub::Made::Weak:
        std::cerr << "varnokest-hub: the password must have 8 characters at least\n";
        return 2;
      default:
        std::cerr << "varnokest-hub: " << error << "\n";
        return 1;
    }
  }

  if (command == "factory") {
    auto id = std::strtoll(one("id").c_str(), nullptr, 10);
    if (id <= 0 || one("name").empty()) return usage();
    if (!kest::hub::putFactory(db, id, one("name"), &error)) {
      std::cerr << "varnokest-hub: " << error << "\n";
      return 1;
    }
    std::cout << "factory " << id << " ready\n";
    return 0;
  }

  if (command == "import") {
    auto id = std::strtoll(one("factory").c_str(), nullptr, 10);
    if (id <= 0 || files.size() != 1) return usage();
    std::ifstream in(files[0], std::ios::binary);
    if (!in) {
      std::cerr << "varnokest-hub: cannot read " << files[0] << "\n";
      return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long long version = 0;
    if (!kest::hub::importDocument(db, id, text, &version, &error)) {
      std::cerr << "varnokest-hub: " << error << "\n";
      return 1;
    }
    std::cout << "factory " << id << ": document stored as version " << version << "\n";
    return 0;
  }

  if (command != "serve") return usage();
  std::string secretFile = one("secret");
  auto range = opts.equal_range("listen");
  if (secretFile.empty() || range.first == range.second) return usage();
  bool created = false;
  auto secret = kest::hub::loadOrCreateSecret(secretFile, &created, &error);
  if (!secret) {
    std::cerr << "varnokest-hub: " << error << "\n";
    return 1;
  }
  if (created) logLine("SECRET created " + secretFile);
  if (!kest::hub::createSchema(db, &error)) {
    std::cerr << "varnokest-hub: " << error << "\n";
    return 1;
  }

  kest::hub::HubOptions ho;
  ho.conninfo = conninfo;
  ho.secret = *secret;
  for (auto [it, end] = opts.equal_range("allow-origin"); it != end; ++it) ho.origins.push_back(it->second);
  ho.log = logLine;
  kest::hub::Hub hub(ho);

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // the server's threads inherit the mask

  std::vector<std::unique_ptr<httplib::Server>> servers;
  std::vector<std::thread> threads;
  for (auto it = range.first; it != range.second; ++it) {
    std::string host;
    int port = 0;
    if (!splitListen(it->second, &host, &port)) {
      std::cerr << "varnokest-hub: --listen wants HOST:PORT, not " << it->second << "\n";
      return 2;
    }
    auto svr = std::make_unique<httplib::Server>();
    hub.attach(*svr);
    if (!svr->bind_to_port(host, port)) {
      std::cerr << "varnokest-hub: cannot listen on " << it->second << "\n";
      return 1;
    }
    logLine("LISTEN http://" + it->second);
    servers.push_back(std::move(svr));
  }
  for (auto& s : servers) threads.emplace_back([&s] { s->listen_after_bind(); });
  int sig = 0;
  sigwait(&stopSignals, &sig);
  logLine("STOP");
  for (auto& s : servers) s->stop();
  for (auto& t : threads) t.join();
  return 0;
}
