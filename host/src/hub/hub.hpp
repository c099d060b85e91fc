// The factory server: the hosted backend's wire format (token endpoints, app_roles, factories,
// app_state with its version check, the remote functions of users, presence and activity) over
// PostgreSQL, for several machines of one factory.
#pragma once

#include <httplib.h>

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "auth.hpp"
#include "pg.hpp"

namespace kest::hub {

// The largest document save (a PATCH of app_state): the same bound as the desktop host's, ten times
// the generated large document. Every other request is small: a login, a remote function's
// arguments.
inline constexpr size_t kMaxDocumentBody = 256u << 20;
inline constexpr size_t kMaxSmallBody = 64u << 10;
inline constexpr std::time_t kAccessSeconds = 3600;
inline constexpr std::time_t kRefreshSeconds = 30 * 24 * 3600;

struct HubOptions {
  std::string conninfo;
  Secret secret;
  // Pages of these origins may call the server from a browser (CORS), besides the desktop
  // program's own (http://127.0.0.1:<port> and http://localhost:<port>). "*" allows any.
  std::vector<std::string> origins;
  // One line per request and per failure; never a password, a token or a document.
  std::function<void(const std::string&)> log;
  // The activity list keeps this many newest entries (all factories together); older ones go as
  // new ones come. The owner's screen reads at most 1,000.
  long long activityKept = 20000;
};

class Hub {
 public:
  explicit Hub(HubOptions options);
  // Puts the routes, the body bounds, the sign-in check and the request log on a server.
  void attach(httplib::Server& svr);
  // The answer to one request (the routes call it).
  void handle(const httplib::Request& req, httplib::Response& res);

 private:
  struct User;
  class Lease;
  std::unique_ptr<Pg> take();
  void give(std::unique_ptr<Pg> db);
  bool originAllowed(const std::string& origin) const;

  void token(const httplib::Request& req, httplib::Response& res, Pg& db);
  void appRoles(const httplib::Request& req, httplib::Response& res, Pg& db, const User& u);
  void factories(const httplib::Request& req, httplib::Response& res, Pg& db, const User& u);
  void getState(const httplib::Request& req, httplib::Response& res, Pg& db, const User& u);
  void patchState(const httplib::Request& req, httplib::Response& res, Pg& db, const User& u);
  void rpc(const std::string& name, const httplib::Request& req, httplib::Response& res, Pg& db,
           const User& u);

  HubOptions opt_;
  std::mutex poolLock_;
  std::vector<std::unique_ptr<Pg>> pool_;
};

}  // namespace kest::hub
