/*
 * Answers the auth and REST paths the page calls, backed by PostgreSQL through a small connection
 * pool. attach installs a pre-routing check (CORS, body bound, token signature) that runs before
 * any body is read, then sends every method to handle. handle leases a connection, serves token
 * requests, otherwise verifies the token again, loads the account and its role into a User and
 * dispatches to the table or rpc handlers. The thread-local Note carries start time, user and save
 * outcome from the pre-routing hook through the handler to the request logger.
 */
#include "hub.hpp"

#include <simdjson.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "json.hpp"
#include "schema.hpp"
#include "server.hpp"

namespace kest::hub {

using ojson = nlohmann::ordered_json;

// Built per request by handle from the accounts row and its app_roles row.
struct Hub::User {
  long long account = 0;
  std::string name;
  std::string role;  // "" when the account has no role: it may sign in but sees nothing
  std::optional<long long> factory;
  std::string email() const { return name + "@" + std::string(kUserDomain); }
  bool owner() const { return role == "owner"; }
  // Owners read every factory; other roles only their own; no role or no factory reads none.
  bool mayRead(long long fid) const { return owner() || (!role.empty() && factory && *factory == fid); }
  // Writing needs read access and any role but viewer.
  bool mayWrite(long long fid) const { return mayRead(fid) && role != "viewer"; }
};

namespace {

// What the request log says about the request being served on this thread.
struct Note {
  std::chrono::steady_clock::time_point start;
  std::string user = "-";
  std::string outcome;  // what became of a save: "saved v8 25.1MB", "stale v7"
};
// thread_local so requests on different pool threads keep separate notes; the pre-routing hook
// resets it.
thread_local Note note;

// %s takes a column name; the SQL renders that timestamp as UTC text with milliseconds and a
// trailing Z.
constexpr const char* kIso = "to_char(%s AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')";

std::string iso(const char* column) {
  char buf[160];
  // Called only with short fixed column names from this file, which fit the buffer.
  std::snprintf(buf, sizeof buf, kIso, column);
  return buf;
}

// Invalid UTF-8 in a string is replaced instead of throwing, so a stored name cannot abort a
// reply.
std::string dump(const ojson& j) { return j.dump(-1, ' ', false, ojson::error_handler_t::replace); }

void reply(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json; charset=utf-8");
}

// A refusal in the REST interface's form: the page shows `message`.
void refuse(httplib::Response& res, int status, const std::string& message, const std::string& code = "") {
  ojson j = {{"message", message}};
  if (!code.empty()) j["code"] = code;
  reply(res, status, dump(j));
}

void unavailable(httplib::Response& res) { refuse(res, 503, "database unavailable"); }

// The value of a "column=eq.value" filter, or nothing when the query has none.
std::optional<std::string> equalsFilter(const httplib::Request& req, const char* column) {
  if (!req.has_param(column)) return std::nullopt;
  std::string v = req.get_param_value(column);
  // An operator other than eq yields a value no row matches, so an unknown filter gives no rows or
  // a 400 instead of being ignored.
  if (!v.starts_with("eq.")) return std::string("\x01");  // an operator this server does not know
  return v.substr(3);
}

std::optional<long long> wholeNumber(std::string_view s) {
  // At most 18 digits keeps n below 10^18, inside long long; signs, spaces and empty text are
  // refused.
  if (s.empty() || s.size() > 18) return std::nullopt;
  long long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::optional<long long> idArg(const ojson& v) {
  if (v.is_number_integer()) return v.get<long long>();
  // A JSON integer is taken as is; a string must be plain digits.
  if (v.is_string()) return wholeNumber(v.get<std::string>());
  return std::nullopt;
}

// The columns a "select=" asks for, each one of `known`; all of them for none or "*". Nothing
// (and a 400 answer) when a column is unknown.
std::optional<std::vector<std::string>> columns(const httplib::Request& req, httplib::Response& res,
                                                const std::vector<std::string>& known) {
  std::string sel = req.has_param("select") ? req.get_param_value("select") : "*";
  if (sel == "*" || sel.empty()) return known;
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= sel.size()) {
    size_t comma = sel.find(',', from);
    // "id,name" yields "id" then "name"; a trailing comma yields an empty column, which is unknown
    // and refused.
    std::string c = sel.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    bool found = false;
    for (const auto& k : known) found = found || k == c;
    if (!found) {
      refuse(res, 400, "column " + c + " does not exist", "42703");
      return std::nullopt;
    }
    out.push_back(c);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

std::optional<std::string> bearer(const httplib::Request& req) {
  std::string h = req.get_header_value("Authorization");
  // Only these two spellings of the scheme are accepted, and at least one character must follow.
  if (h.size() < 8 || (h.compare(0, 7, "Bearer ") != 0 && h.compare(0, 7, "bearer ") != 0))
    return std::nullopt;
  return h.substr(7);
}

bool isLoopbackOrigin(const std::string& o) {
  for (std::string_view prefix : {"http://127.0.0.1:", "http://localhost:"}) {
    // What follows the prefix must be only digits, so a port followed by a path fails; any port
    // number passes.
    if (o.size() > prefix.size() && o.compare(0, prefix.size(), prefix) == 0 &&
        wholeNumber(std::string_view(o).substr(prefix.size()))) {
      return true;
    }
  }
  return false;
}

// The text of a JSON string cut to at most `max` characters (never inside a character).
std::string cutText(const std::string& s, size_t max) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Counts lead bytes only (not 10xxxxxx); when character max+1 begins, the text before it is
    // kept: max 2 on "aéb" gives "aé".
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == max) return s.substr(0, i);
  }
  return s;
}

}  // namespace

// A database connection from the pool for the length of one request.
class Hub::Lease {
 public:
  // Taken in the constructor and given back in the destructor, so every return path of handle
  // returns the connection, connected or not.
  explicit Lease(Hub& hub) : hub_(hub), db_(hub.take()) {}
  ~Lease() { hub_.give(std::move(db_)); }
  Pg& operator*() { return *db_; }

 private:
  Hub& hub_;
  std::unique_ptr<Pg> db_;
};

Hub::Hub(HubOptions options) : opt_(std::move(options)) {}

std::unique_ptr<Pg> Hub::take() {
  {
    std::lock_guard<std::mutex> lock(poolLock_);
    if (!pool_.empty()) {
      auto db = std::move(pool_.back());
      pool_.pop_back();
      return db;
    }
  }
  // An empty pool makes a new connection object; handle connects it before use.
  return std::make_unique<Pg>(opt_.conninfo);
}

void Hub::give(std::unique_ptr<Pg> db) {
  std::lock_guard<std::mutex> lock(poolLock_);
  // No upper bound here; with sixteen worker threads at most sixteen leases exist at once, so the
  // pool stays at that size or below.
  pool_.push_back(std::move(db));
}

bool Hub::originAllowed(const std::string& origin) const {
  // Any loopback origin with a numeric port is allowed whatever the list says; "*" in the list
  // allows every origin.
  if (isLoopbackOrigin(origin)) return true;
  for (const auto& o : opt_.origins)
    if (o == "*" || o == origin) return true;
  return false;
}

void Hub::attach(httplib::Server& svr) {
  refuseSharedPorts(svr);
  svr.set_payload_max_length(kMaxDocumentBody);
  // A factory's network may be slow: a 25 MB save over a weak wireless link takes seconds, so a
  // read may wait 30 s; idle keep-alive connections are closed after 5 s.
  svr.set_keep_alive_timeout(5);
  // The library closes a connection after 5 requests by default; a page that saves a large document
  // on a connection the server is closing gets a failed request instead of an answer.
  svr.set_keep_alive_max_count(1000);
  svr.set_read_timeout(30, 0);
  svr.new_task_queue = [] { return new httplib::ThreadPool(16); };
  // Before a body is read: the preflight of the browser, the body's bound and the signature of
  // the access token, so that nobody without a token makes the server read a large body.
  svr.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    plainRequest(req);
    note.start = std::chrono::steady_clock::now();
    note.user = "-";
    note.outcome.clear();
    std::string origin = req.get_header_value("Origin");
    // The allowed origin is echoed, never "*", and Vary tells caches the answer depends on Origin.
    if (!origin.empty() && originAllowed(origin)) {
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Vary", "Origin");
    }
    // Preflight is answered here without the database or a token; a disallowed origin gets a bare
    // 204 with no allow headers.
    if (req.method == "OPTIONS") {
      res.status = 204;
      if (!origin.empty() && originAllowed(origin)) {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PATCH, OPTIONS");
        res.set_header(
            "Access-Control-Allow-Headers",
            "apikey, authorization, content-type, prefer, x-client-info, accept-profile, content-profile");
        res.set_header("Access-Control-Max-Age", "600");
      }
      return httplib::Server::HandlerResponse::Handled;
    }
    // Only app_state carries a whole document; every other path gets the small bound.
    size_t limit = req.path == "/rest/v1/app_state" ? kMaxDocumentBody : kMaxSmallBody;
    if (req.has_header("Content-Length")) {
      // A Content-Length that is not plain digits, or longer than 18 of them, is refused as too
      // large.
      auto len = wholeNumber(req.get_header_value("Content-Length"));
      if (!len || static_cast<size_t>(*len) > limit) {
        refuse(res, 413, "body too large");
        return httplib::Server::HandlerResponse::Handled;
      }
    } else if (req.has_header("Transfer-Encoding") && limit < kMaxDocumentBody) {
      refuse(res, 411, "length required");
      return httplib::Server::HandlerResponse::Handled;
    }
    // Only signature and expiry here; whether the account exists and the generation matches is
    // checked in handle.
    if (req.path != "/auth/v1/token") {
      auto t = bearer(req);
      if (!t || !verifyAccessToken(*t, opt_.secret, std::time(nullptr))) {
        refuse(res, 401, "not signed in", "PGRST301");
        return httplib::Server::HandlerResponse::Handled;
      }
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  svr.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    if (!opt_.log) return;
    // Time since the pre-routing hook, so it includes reading the body and running the handler.
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - note.start);
    opt_.log("REQ " + req.remote_addr + " " + req.method + " " + req.path + " " + std::to_string(res.status) +
             " " + std::to_string(ms.count()) + "ms " + note.user +
             (note.outcome.empty() ? "" : " " + note.outcome));
  });
  auto h = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  // Every path on these methods goes to handle, which routes itself and answers 404 or 405.
  svr.Get(".*", h);
  svr.Post(".*", h);
  svr.Patch(".*", h);
  svr.Put(".*", h);
  svr.Delete(".*", h);
}

void Hub::handle(const httplib::Request& req, httplib::Response& res) {
  Lease lease(*this);
  Pg& db = *lease;
  std::string why;
  // Token requests need the database too, so a failed connect answers 503 before any routing.
  if (!db.connect(&why)) {
    if (opt_.log) opt_.log("DB-ERR " + why);
    return unavailable(res);
  }
  const std::string& path = req.path;
  if (path == "/auth/v1/token") {
    if (req.method != "POST") return refuse(res, 405, "method not allowed");
    return token(req, res, db);
  }

  auto t = bearer(req);
  // Verified again because handle needs the claims; the pre-routing check only decided whether to
  // read the body.
  auto claims = t ? verifyAccessToken(*t, opt_.secret, std::time(nullptr)) : std::nullopt;
  if (!claims) return refuse(res, 401, "not signed in", "PGRST301");
  PgResult a = db.exec(
      "SELECT a.name, a.token_gen, r.role, r.factory_id FROM accounts a "
      "LEFT JOIN app_roles r ON r.account_id = a.id WHERE a.id = $1",
      {std::to_string(claims->account)});
  if (!a.ok()) return unavailable(res);
  // A deleted account, or a token issued before the password was changed, signs nobody in.
  if (a.rows() != 1 || a.getInt(0, 1) != claims->gen) return refuse(res, 401, "not signed in", "PGRST301");
  User u;
  u.account = claims->account;
  u.name = std::string(a.get(0, 0));
  if (!a.isNull(0, 2)) u.role = std::string(a.get(0, 2));
  if (!a.isNull(0, 3)) u.factory = a.getInt(0, 3);
  note.user = u.name;

  if (path == "/auth/v1/user") {
    if (req.method != "GET") return refuse(res, 405, "method not allowed");
    ojson j = {{"id", std::to_string(u.account)},
               {"aud", "authenticated"},
               {"role", "authenticated"},
               {"email", u.email()}};
    return reply(res, 200, dump(j));
  }
  if (path == "/auth/v1/logout") {
    if (req.method != "POST") return refuse(res, 405, "method not allowed");
    // Every refresh token of the account goes, so no session can renew; access tokens already
    // issued last until they expire.
    db.exec("DELETE FROM refresh_tokens WHERE account_id = $1", {std::to_string(u.account)}, false);
    res.status = 204;
    return;
  }
  const std::string rest = "/rest/v1/";
  if (!path.starts_with(rest)) return refuse(res, 404, "not found");
  std::string what = path.substr(rest.size());
  if (what.starts_with("rpc/")) {
    if (req.method != "POST") return refuse(res, 405, "method not allowed");
    return rpc(what.substr(4), req, res, db, u);
  }
  if (what == "app_state") {
    if (req.method == "GET") return getState(req, res, db, u);
    if (req.method == "PATCH") return patchState(req, res, db, u);
    return refuse(res, 405, "method not allowed");
  }
  if (req.method != "GET") return refuse(res, 405, "method not allowed");
  if (what == "app_roles") return appRoles(req, res, db, u);
  if (what == "factories") return factories(req, res, db, u);
  // A fixed answer; no table is read.
  if (what == "factory_settings") return reply(res, 200, R"([{"inv_tpl":1}])");
  // 42P01 is PostgreSQL's undefined-table code.
  refuse(res, 404, "relation " + what + " does not exist", "42P01");
}

void Hub::token(const httplib::Request& req, httplib::Response& res, Pg& db) {
  auto grantRefused = [&](const char* description) {
    reply(res, 400, dump(ojson{{"error", "invalid_grant"}, {"error_description", description}}));
  };
  std::string grant = req.get_param_value("grant_type");
  // Parsed without exceptions: bad JSON becomes a discarded value, which fails is_object.
  auto body = ojson::parse(req.body, nullptr, false);
  if (!body.is_object()) return grantRefused("the body is not a JSON object");

  long long account = 0;
  std::string name;
  long long gen = 0;
  if (grant == "password") {
    std::string email = body.value("email", "");
    std::string password = body.value("password", "");
    // ASCII letters are lowered before the domain suffix is compared and removed.
    for (char& c : email)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    std::string suffix = "@" + std::string(kUserDomain);
    // An address without the domain, or only the domain, leaves name empty, and the lookup still
    // runs with it.
    if (email.size() > suffix.size() && email.ends_with(suffix))
      name = email.substr(0, email.size() - suffix.size());
    PgResult r = db.exec("SELECT id, pw_hash, token_gen FROM accounts WHERE name = $1", {name});
    if (!r.ok()) return unavailable(res);
    if (r.rows() != 1) {
      passwordDecoy(password);
      // Logged as "?" so an unknown name never reaches the request log.
      note.user = "?";
      return grantRefused("Invalid login credentials");
    }
    note.user = name;
    if (!passwordMatches(std::string(r.get(0, 1)), password))
      return grantRefused("Invalid login credentials");
    account = r.getInt(0, 0);
    gen = r.getInt(0, 2);
    // Spent and expired refresh tokens of everybody go now and then: at each login.
    db.exec("DELETE FROM refresh_tokens WHERE expires_at < now() OR used_at < now() - interval '1 day'");
  } else if (grant == "refresh_token") {
    std::string given = body.value("refresh_token", "");
    // A refresh token may be used again within a minute of its first use: a page that renews from
    // two requests at once gets two answers, not a signed-out user. After that it is spent.
    PgResult r = db.exec(
        "WITH t AS (UPDATE refresh_tokens SET used_at = coalesce(used_at, now()) "
        "WHERE hash = $1 AND expires_at > now() AND (used_at IS NULL OR used_at > now() - interval '60 "
        "seconds') "
        "RETURNING account_id) "
        "SELECT a.id, a.name, a.token_gen FROM t JOIN accounts a ON a.id = t.account_id",
        {tokenHash(given)});
    // The UPDATE keeps the first used_at, so the minute counts from the first use; an unknown,
    // expired or spent token updates nothing and yields no row.
    if (!r.ok()) return unavailable(res);
    if (r.rows() != 1) return grantRefused("Invalid Refresh Token");
    account = r.getInt(0, 0);
    name = std::string(r.get(0, 1));
    gen = r.getInt(0, 2);
    note.user = name;
  } else {
    return reply(
        res, 400,
        dump(ojson{{"error", "unsupported_grant_type"}, {"error_description", "unknown grant type"}}));
  }

  // Every successful grant issues a fresh refresh token; a used one stays until a login removes it
  // a day after its use.
  std::string refresh = randomToken();
  PgResult ins = db.exec(
      "INSERT INTO refresh_tokens (hash, account_id, expires_at) VALUES ($1, $2, now() + $3 * interval '1 "
      "second')",
      {tokenHash(refresh), std::to_string(account), std::to_string(kRefreshSeconds)}, false);
  if (!ins.ok()) return unavailable(res);
  std::time_t now = std::time(nullptr);
  // exp is the issue time plus kAccessSeconds; expires_in and expires_at below name the same
  // moment.
  Claims c{account, name + "@" + std::string(kUserDomain), gen, now + kAccessSeconds};
  ojson j = {{"access_token", signAccessToken(c, now, opt_.secret)},
             {"token_type", "bearer"},
             {"expires_in", kAccessSeconds},
             {"expires_at", static_cast<long long>(c.exp)},
             {"refresh_token", refresh},
             {"user",
              {{"id", std::to_string(account)},
               {"aud", "authenticated"},
               {"role", "authenticated"},
               {"email", c.email}}}};
  reply(res, 200, dump(j));
}

void Hub::appRoles(const httplib::Request& req, httplib::Response& res, Pg& db, const User& u) {
  auto cols = columns(req, res, {"email", "role", "factory_id"});
  if (!cols) return;
  auto email = equalsFilter(req, "email");
  // The user's own row first (the page takes the first row as its role); the owner sees everybody's.
  PgResult r = db.exec(
      "SELECT a.name, r.role, r.factory_id FROM accounts a JOIN app_roles r ON r.account_id = a.id "
      "WHERE ($1::boolean OR a.id = $2) ORDER BY a.id = $2 DESC, a.name",
      {u.owner() ? "true" : "false", std::to_string(u.account)});
  // $1 true lets the owner see all rows; the ORDER BY puts the caller's row first, then by name;
  // accounts with no role row are absent.
  if (!r.ok()) return unavailable(res);
  ojson out = ojson::array();
  for (int i = 0; i < r.rows(); ++i) {
    std::string mail = std::string(r.get(i, 0)) + "@" + std::string(kUserDomain);
    // The email filter is applied here, to the composed address, not in the query.
    if (email && *email != mail) continue;
    ojson row = ojson::object();
    // Keys follow the order select named them, since ordered_json keeps insertion order.
    for (const auto& c : *cols) {
      if (c == "email") row["email"] = mail;
      if (c == "role") row["role"] = std::string(r.get(i, 1));
      if (c == "factory_id") row["factory_id"] = r.isNull(i, 2) ? ojson(nullptr) : ojson(r.getInt(i, 2));
    }
    out.push_back(row);
  }
  reply(res, 200, dump(out));
}

void Hub::factories(const httplib::Request& req, httplib::Response& res, Pg& db, const User& u) {
  auto cols = columns(req, res, {"id", "name"});
  if (!cols) return;
  auto id = equalsFilter(req, "id");
  // Every factory is read and then filtered by mayRead and the id filter.
  PgResult r = db.exec("SELECT id, name FROM factories ORDER BY id");
  if (!r.ok()) return unavailable(res);
  ojson out = ojson::array();
  for (int i = 0; i < r.rows(); ++i) {
    long long fid = r.getInt(i, 0);
    // The id filter compares text, so "eq.01" matches no factory.
    if (!u.mayRead(fid) || (id && *id != std::to_string(fid))) continue;
    ojson row = ojson::object();
    for (const auto& c : *cols) {
      if (c == "id") row["id"] = fid;
      if (c == "name") row["name"] = std::string(r.get(i, 1));
    }
    out.push_back(row);
  }
  reply(res, 200, dump(out));
}

void Hub::getState(const httplib::Request& req, httplib::Response& res, Pg& db, const User& u) {
  auto cols = columns(req, res, {"id", "data", "version"});
  if (!cols) return;
  auto idText = equalsFilter(req, "id");
  auto fid = idText ? wholeNumber(*idText) : std::nullopt;
  // A missing filter, a non-numeric id and an unknown operator all end here.
  if (!fid) return refuse(res, 400, "app_state is read one factory at a time: id=eq.<factory>");
  // A factory the user may not read answers as if it had no row, not 403.
  if (!u.mayRead(*fid)) return reply(res, 200, "[]");
  bool wantData = false;
  for (const auto& c : *cols) wantData = wantData || c == "data";
  // data is fetched only when selected, so a version check does not pull a large document.
  PgResult r = db.exec(wantData ? "SELECT version, data FROM app_state WHERE id = $1"
                                : "SELECT version FROM app_state WHERE id = $1",
                       {std::to_string(*fid)});
  if (!r.ok()) return unavailable(res);
  if (r.rows() == 0) return reply(res, 200, "[]");
  // Written out by hand: the document's text goes out as it is stored, never parsed.
  std::string body;
  if (wantData) body.reserve(static_cast<size_t>(r.get(0, 1).size()) + 64);
  body += "[{";
  bool first = true;
  for (const auto& c : *cols) {
    if (!first) body += ',';
    first = false;
    if (c == "id") body += "\"id\":" + std::to_string(*fid);
    // The version goes out as the database's text, unquoted.
    if (c == "version") body += "\"version\":" + std::string(r.get(0, 0));
    if (c == "data") {
      body += "\"data\":";
      // The stored text goes in unquoted; patchState checks each document with documentFault
      // before storing it.
      body += r.get(0, 1);
    }
  }
  body += "}]";
  res.status = 200;
  res.body = std::move(body);
  res.set_header("Content-Type", "application/json; charset=utf-8");
}

void Hub::patchState(const httplib::Request& req, httplib::Response& res, Pg& db, const User& u) {
  auto idText = equalsFilter(req, "id");
  auto verText = equalsFilter(req, "version");
  auto fid = idText ? wholeNumber(*idText) : std::nullopt;
  auto expected = verText ? wholeNumber(*verText) : std::nullopt;
  // Every save names the version it was made on: a save without one would overwrite what another
  // machine stored meanwhile.
  if (!fid || !expected) return refuse(res, 400, "a save needs id=eq.<factory>&version=eq.<version>");
  // An unreadable factory answers like a stale save, the empty list, not 403.
  if (!u.mayRead(*fid)) return reply(res, 200, "[]");
  if (!u.mayWrite(*fid)) return refuse(res, 403, "permission denied for table app_state", "42501");

  // The document is taken out of the body as text, without building it in memory.
  simdjson::ondemand::parser parser;
  // Copies the body into a buffer with the padding simdjson requires.
  simdjson::padded_string padded(req.body);
  std::string_view data;
  bool found = false;
  {
    auto doc = parser.iterate(padded);
    simdjson::ondemand::object obj;
    if (doc.get_object().get(obj) == simdjson::SUCCESS) {
      // Fields are scanned in order; the first "data" key decides, and a data that is not an
      // object stops the scan with found false.
      for (auto field : obj) {
        std::string_view key;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS) break;
        if (key != "data") continue;
        simdjson::ondemand::object inner;
        if (field.value().get_object().get(inner) != simdjson::SUCCESS) break;
        // raw_json gives the object's exact text from the body, which is stored unchanged.
        found = inner.raw_json().get(data) == simdjson::SUCCESS;
        break;
      }
    }
  }
  if (!found) return refuse(res, 400, "the body needs data, the factory's document as a JSON object");
  std::string fault = documentFault(data);
  if (!fault.empty()) return refuse(res, 400, "data is not a JSON object: " + fault);

  auto sent = std::chrono::steady_clock::now();
  // Only a row still at the version the save was made on changes, and its version rises by one: a
  // save made on 7 with 7 stored stores 8 and returns 8; with 8 stored no row returns.
  PgResult r = db.exec(
      "UPDATE app_state SET data = $3, version = version + 1, updated_at = now(), updated_by = $4 "
      "WHERE id = $1 AND version = $2 RETURNING version",
      {std::to_string(*fid), std::to_string(*expected), std::string(data), std::to_string(u.account)}, false);
  if (!r.ok()) return unavailable(res);
  // Another machine saved first: the empty list, as the hosted backend answers.
  if (r.rows() == 0) {
    note.outcome = "stale v" + std::to_string(*expected);
    return reply(res, 200, "[]");
  }
  char size[32];
  // Decimal megabytes for the log: 25,100,000 bytes prints "25.1MB".
  std::snprintf(size, sizeof size, "%.1fMB", static_cast<double>(data.size()) / 1e6);
  auto dbMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
  note.outcome =
      "saved v" + std::string(r.get(0, 0)) + " " + size + " db " + std::to_string(dbMs.count()) + "ms";
  // The answer carries the new version, which the next save must name.
  reply(res, 200, "[{\"id\":" + std::to_string(*fid) + ",\"version\":" + std::string(r.get(0, 0)) + "}]");
}

void Hub::rpc(const std::string& name, const httplib::Request& req, httplib::Response& res, Pg& db,
              const User& u) {
  // An empty body counts as no arguments.
  ojson args = req.body.empty() ? ojson::object() : ojson::parse(req.body, nullptr, false);
  if (!args.is_object()) return refuse(res, 400, "the arguments are not a JSON object");
  const std::string me = std::to_string(u.account);

  if (name == "touch_presence") {
    bool login = args.value("p_login", false) == true;
    // last_login changes only when p_login is true; last_seen on every call.
    PgResult r = db.exec(
        "INSERT INTO presence (account_id, last_login, last_seen) "
        "VALUES ($1, CASE WHEN $2::boolean THEN now() END, now()) ON CONFLICT (account_id) DO UPDATE "
        "SET last_seen = now(), last_login = CASE WHEN $2::boolean THEN now() ELSE presence.last_login END",
        {me, login ? "true" : "false"});
    return r.ok() ? reply(res, 200, "[]") : unavailable(res);
  }
  if (name == "log_action") {
    const ojson& text = args["p_text"];
    if (!text.is_string() || text.get<std::string>().empty()) return refuse(res, 400, "p_text is missing");
    PgResult r = db.exec("INSERT INTO activity (account_id, name, text) VALUES ($1, $2, $3)",
                         {me, u.name, cutText(text.get<std::string>(), 500)}, false);
    if (!r.ok()) return unavailable(res);
    // Bounded: everything older than the kept newest entries goes (an index walk from the newest).
    PgResult cut = db.exec(
        "DELETE FROM activity WHERE id < (SELECT id FROM activity ORDER BY id DESC OFFSET $1 LIMIT 1)",
        {std::to_string(std::max(0LL, opt_.activityKept - 1))});
    // OFFSET kept-1 finds the id of the kept-th newest entry and everything older goes; with fewer
    // entries the subquery is NULL and nothing is deleted. A failed cut is only logged.
    if (!cut.ok() && opt_.log) opt_.log("ACTIVITY-CUT-ERR " + cut.error());
    return reply(res, 200, "[]");
  }

  static const std::vector<std::string> ownerOnly = {"list_presence", "list_activity",     "list_users",
                                                     "create_user",   "set_user_password", "delete_user"};
  bool known = false;
  for (const auto& n : ownerOnly) known = known || n == name;
  // Unknown names get 404 from everybody; known ones get 403 from non-owners below.
  if (!known) return refuse(res, 404, "function " + name + " does not exist", "PGRST202");
  if (!u.owner()) return refuse(res, 403, "only the owner manages accounts", "42501");

  if (name == "list_users") {
    // LEFT JOIN, so an account without a role row is listed with role "".
    PgResult r = db.exec(
        "SELECT a.id, a.name, coalesce(r.role, ''), r.factory_id FROM accounts a "
        "LEFT JOIN app_roles r ON r.account_id = a.id ORDER BY a.id");
    if (!r.ok()) return unavailable(res);
    ojson out = ojson::array();
    for (int i = 0; i < r.rows(); ++i) {
      out.push_back({{"id", r.getInt(i, 0)},
                     {"name", std::string(r.get(i, 1))},
                     {"role", std::string(r.get(i, 2))},
                     {"factory_id", r.isNull(i, 3) ? ojson(nullptr) : ojson(r.getInt(i, 3))}});
    }
    return reply(res, 200, dump(out));
  }
  if (name == "list_presence") {
    std::string sql = "SELECT a.name, " + iso("p.last_login") + ", " + iso("p.last_seen") +
                      " FROM presence p JOIN accounts a ON a.id = p.account_id ORDER BY a.name";
    PgResult r = db.exec(sql.c_str());
    if (!r.ok()) return unavailable(res);
    ojson out = ojson::array();
    for (int i = 0; i < r.rows(); ++i) {
      out.push_back({{"name", std::string(r.get(i, 0))},
                     {"last_login", r.isNull(i, 1) ? ojson(nullptr) : ojson(std::string(r.get(i, 1)))},
                     {"last_seen", r.isNull(i, 2) ? ojson(nullptr) : ojson(std::string(r.get(i, 2)))}});
    }
    return reply(res, 200, dump(out));
  }
  if (name == "list_activity") {
    long long limit = 300;
    if (args.contains("p_limit")) {
      auto l = idArg(args["p_limit"]);
      if (!l) return refuse(res, 400, "p_limit is not a number");
      // 5000 becomes 1000 and 0 becomes 1.
      limit = std::clamp(*l, 1LL, 1000LL);
    }
    std::string sql = "SELECT id, name, " + iso("ts") + ", text FROM activity ORDER BY id DESC LIMIT $1";
    PgResult r = db.exec(sql.c_str(), {std::to_string(limit)});
    if (!r.ok()) return unavailable(res);
    ojson out = ojson::array();
    for (int i = 0; i < r.rows(); ++i) {
      out.push_back({{"id", r.getInt(i, 0)},
                     {"name", std::string(r.get(i, 1))},
                     {"ts", std::string(r.get(i, 2))},
                     {"text", std::string(r.get(i, 3))}});
    }
    return reply(res, 200, dump(out));
  }
  if (name == "create_user") {
    std::string n = args.value("p_name", "");
    std::string pw = args.value("p_password", "");
    std::string role = args.value("p_role", "");
    std::optional<long long> fid = args.contains("p_factory") ? idArg(args["p_factory"]) : std::nullopt;
    // Owners are made by the first-run command only.
    if (role == "owner") return refuse(res, 400, "bad role: owners are not made here", "P0001");
    long long id = 0;
    std::string why;
    switch (createAccount(db, n, pw, role, fid, &id, &why)) {
      case Made::Ok:
        return reply(res, 200, dump(ojson::array({{{"id", id}, {"name", cleanUserName(n)}}})));
      case Made::BadName:
        return refuse(res, 400, "bad name: 3 to 40 English letters and digits", "P0001");
      case Made::Weak:
        return refuse(res, 400, "weak password: at least 8 characters", "P0001");
      case Made::BadRole:
        return refuse(res, 400, "bad role", "P0001");
      case Made::BadFactory:
        return refuse(res, 400, "bad factory", "P0001");
      case Made::Exists:
        return refuse(res, 400, "user exists", "P0001");
      case Made::Failed:
        if (opt_.log) opt_.log("DB-ERR create_user: " + why);
        return unavailable(res);
    }
  }
  auto id = args.contains("p_id") ? idArg(args["p_id"]) : std::nullopt;
  if (!id) return refuse(res, 400, "p_id is missing", "P0001");
  const std::string target = std::to_string(*id);
  if (name == "set_user_password") {
    std::string pw = args.value("p_password", "");
    if (!strongEnough(pw)) return refuse(res, 400, "weak password: at least 8 characters", "P0001");
    std::string hash = hashPassword(pw);
    if (hash.empty()) return unavailable(res);
    // Another user's sessions end with the old password; the owner's own stay signed in.
    bool self = *id == u.account;
    // token_gen rises only for another user, so their access tokens fail the generation check in
    // handle.
    PgResult r = db.exec(
        "UPDATE accounts SET pw_hash = $2, token_gen = token_gen + CASE WHEN $3::boolean THEN 0 ELSE 1 END "
        "WHERE id = $1 RETURNING id",
        {target, hash, self ? "true" : "false"}, false);
    if (!r.ok()) return unavailable(res);
    if (r.rows() == 0) return refuse(res, 404, "no such user", "P0001");
    // Their refresh tokens go too, so renewal fails as well.
    if (!self) db.exec("DELETE FROM refresh_tokens WHERE account_id = $1", {target}, false);
    return reply(res, 200, "[]");
  }
  // delete_user
  if (*id == u.account) return refuse(res, 400, "the owner cannot delete their own account", "P0001");
  PgResult r = db.exec("DELETE FROM accounts WHERE id = $1 RETURNING id", {target}, false);
  if (!r.ok()) return unavailable(res);
  if (r.rows() == 0) return refuse(res, 404, "no such user", "P0001");
  reply(res, 200, "[]");
}

}  // namespace kest::hub
