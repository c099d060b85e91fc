// A PostgreSQL for the factory server's tests: scripts/hub-db.sh starts it in a temporary folder
// (initdb, a socket in the folder, no TCP) and stops it at the end.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "testutil.hpp"

namespace kest::testing {

class PgServer {
 public:
  PgServer() {
    std::string out;
    FILE* p =
        ::popen(("HUB_DB_NO_FSYNC=1 bash " HUB_DB_SCRIPT " start " + dir_.path() + " 2>&1").c_str(), "r");
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    int rc = p ? ::pclose(p) : -1;
    if (rc == 0 && out.starts_with("host=")) {
      conninfo_ = out.substr(0, out.find('\n'));
    } else {
      // Exit code 4: the binaries are missing.
      missing_ = WIFEXITED(rc) && WEXITSTATUS(rc) == 4;
      why_ = out;
    }
  }
  ~PgServer() {
    if (!conninfo_.empty()) std::system(("bash " HUB_DB_SCRIPT " stop " + dir_.path()).c_str());
  }
  // Empty when it did not start (why() says why).
  const std::string& conninfo() const { return conninfo_; }
  bool missing() const { return missing_; }
  const std::string& why() const { return why_; }

 private:
  TempDir dir_;
  std::string conninfo_;
  std::string why_;
  bool missing_ = false;
};

}  // namespace kest::testing
