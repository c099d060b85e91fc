#include "hub/hub.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <latch>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "hub/schema.hpp"
#include "pgserver.hpp"

namespace kest::hub {
namespace {

using json = nlohmann::json;

kest::testing::PgServer* pg = nullptr;

class PgEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(cryptoInit());
    // The cheapest Argon2id: the tests are about the server, not the hash's cost.
    setPasswordLimits(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    pg = new kest::testing::PgServer();
  }
  void TearDown() override { delete pg; }
};
const auto* env = ::testing::AddGlobalTestEnvironment(new PgEnvironment);

constexpr const char* kPassword = "pass-word-1";

// Every test starts on empty tables: factories 1 and 2, the owner "boss", and the server on a port
// of its own.
class Hub : public ::testing::Test {
 protected:
  void SetUp() override {
    if (pg->conninfo().empty()) {
      if (pg->missing())
        GTEST_SKIP() << "PostgreSQL 15 is not installed (make deps installs it): " << pg->why();
      FAIL() << "PostgreSQL did not start: " << pg->why();
    }
    db = std::make_unique<Pg>(pg->conninfo());
    std::string error;
    static bool schema = false;
    if (!schema) {
      schema = createSchema(*db, &error);
      ASSERT_TRUE(schema) << error;
    }
    PgResult clean = db->script(
        "TRUNCATE activity, presence, refresh_tokens, app_state, app_roles, accounts, factories RESTART "
        "IDENTITY");
    ASSERT_TRUE(clean.ok()) << clean.error();
    ASSERT_TRUE(putFactory(*db, 1, "الأول", &error)) << error;
    ASSERT_TRUE(putFactory(*db, 2, "التاني", &error)) << error;
    owner = addAccount("boss", "owner", std::nullopt);
    secret.assign(32, '\0');
    randombytes_buf(secret.data(), secret.size());
    HubOptions o;
    o.conninfo = pg->conninfo();
    o.secret = secret;
    o.activityKept = activityKept;
    o.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(logLock);
      logLines.push_back(line);
    };
    hub = std::make_unique<kest::hub::Hub>(o);
    hub->attach(svr);
    port = svr.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // Connections wait in the socket's backlog until the thread accepts them.
    thread = std::thread([this] { svr.listen_after_bind(); });
  }
  void TearDown() override {
    if (thread.joinable()) {
      svr.stop();
      thread.join();
    }
  }

  // An account with the shared password; the hash is made once (Argon2id takes a good part of a
  // second), so only logins pay for it.
  long long addAccount(const std::string& name, const std::string& role, std::optional<long long> factory) {
    static const std::string hash = hashPassword(kPassword);
    PgResult r = db->exec(
        "WITH a AS (INSERT INTO accounts (name, pw_hash) VALUES ($1, $2) RETURNING id) "
        "INSERT INTO app_roles (account_id, role, factory_id) SELECT id, $3, $4::bigint FROM a RETURNING "
        "account_id",
        {name, hash, role, factory ? Param(std::to_string(*factory)) : std::nullopt});
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? r.getInt(0, 0) : 0;
  }

  httplib::Client client() {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(60, 0);
    return c;
  }
  static httplib::Headers auth(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  httplib::Result tokenRequest(const std::string& grant, const json& body) {
    return client().Post("/auth/v1/token?grant_type=" + grant, body.dump(), "application/json");
  }
  // The access token of a login that must succeed.
  std::string login(const std::string& name, const std::string& password = kPassword) {
    auto r = tokenRequest("password", {{"email", name + "@varno.local"}, {"password", password}});
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    return r && r->status == 200 ? json::parse(r->body)["access_token"].get<std::string>() : "";
  }
  httplib::Result get(const std::string& path, const std::string& token) {
    return client().Get(path, auth(token));
  }
  httplib::Result rpc(const std::string& name, const json& args, const std::string& token) {
    return client().Post("/rest/v1/rpc/" + name, auth(token), args.dump(), "application/json");
  }
  httplib::Result patch(long long fid, long long version, const std::string& body, const std::string& token) {
    httplib::Headers h = auth(token);
    h.emplace("Prefer", "return=representation");
    return client().Patch(
        "/rest/v1/app_state?id=eq." + std::to_string(fid) + "&version=eq." + std::to_string(version), h, body,
        "application/json");
  }
  std::string storedDocument(long long fid) {
    PgResult r = db->exec("SELECT data FROM app_state WHERE id = $1", {std::to_string(fid)});
    return r.ok() && r.rows() == 1 ? std::string(r.get(0, 0)) : "";
  }
  long long storedVersion(long long fid) {
    PgResult r = db->exec("SELECT version FROM app_state WHERE id = $1", {std::to_string(fid)});
    return r.ok() && r.rows() == 1 ? r.getInt(0, 0) : -1;
  }
  std::string signedToken(long long account, const std::string& email, std::time_t exp, const Secret& key) {
    PgResult r = db->exec("SELECT token_gen FROM accounts WHERE id = $1", {std::to_string(account)});
    long long gen = r.ok() && r.rows() == 1 ? r.getInt(0, 0) : 1;
    return signAccessToken({account, email, gen, exp}, std::time(nullptr) - 60, key);
  }

  std::unique_ptr<Pg> db;
  Secret secret;
  long long owner = 0;
  long long activityKept = 20000;
  std::unique_ptr<kest::hub::Hub> hub;
  httplib::Server svr;
  int port = 0;
  std::thread thread;
  std::mutex logLock;
  std::vector<std::string> logLines;
};

// The payload of a signed token, as the page reads it.
json payloadOf(const std::string& token) {
  size_t a = token.find('.'), b = token.rfind('.');
  std::string part = token.substr(a + 1, b - a - 1);
  std::string out(part.size(), '\0');
  size_t len = 0;
  sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), part.data(), part.size(),
                    nullptr, &len, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(len);
  return json::parse(out, nullptr, false);
}

TEST_F(Hub, ALoginAnswersSignedTokensWithTheUsersAddressAndARefreshToken) {
  auto r = tokenRequest("password", {{"email", "BOSS@varno.local"}, {"password", kPassword}});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  json j = json::parse(r->body);
  EXPECT_EQ(j["expires_in"], 3600);
  EXPECT_EQ(j["user"]["email"], "boss@varno.local");
  EXPECT_EQ(j["user"]["id"], std::to_string(owner));
  EXPECT_EQ(payloadOf(j["access_token"])["email"], "boss@varno.local");
  EXPECT_GE(j["refresh_token"].get<std::string>().size(), 40u);
  // The database keeps only the refresh token's hash.
  PgResult t = db->exec("SELECT hash FROM refresh_tokens");
  ASSERT_EQ(t.rows(), 1);
  EXPECT_EQ(t.get(0, 0), tokenHash(j["refresh_token"].get<std::string>()));
}

TEST_F(Hub, WrongCredentialsAreRefusedAlike) {
  const struct {
    const char* email;
    const char* password;
  } cases[] = {
      {"boss@varno.local", "pass-word-2"},     // wrong password
      {"boss@varno.local", ""},                // none
      {"nobody@varno.local", kPassword},       // unknown user
      {"boss@elsewhere.example", kPassword},   // another domain
      {"' OR 1=1 --@varno.local", kPassword},  // text that would break a statement built by hand
      {"boss", kPassword},                     // no domain
  };
  for (const auto& c : cases) {
    auto r = tokenRequest("password", {{"email", c.email}, {"password", c.password}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << c.email;
    json j = json::parse(r->body, nullptr, false);
    EXPECT_EQ(j["error"], "invalid_grant") << c.email;
    EXPECT_EQ(j["error_description"], "Invalid login credentials") << c.email;
    EXPECT_FALSE(j.contains("access_token"));
  }
  auto bad = client().Post("/auth/v1/token?grant_type=password", "not json", "application/json");
  EXPECT_EQ(bad->status, 400);
  auto grant = tokenRequest("magic", {{"email", "boss@varno.local"}, {"password", kPassword}});
  EXPECT_EQ(grant->status, 400);
}

TEST_F(Hub, ARefreshTokenRenewsWithinItsMinuteAndNotAfterOrWhenExpired) {
  auto r = tokenRequest("password", {{"email", "boss@varno.local"}, {"password", kPassword}});
  std::string refresh = json::parse(r->body)["refresh_token"];
  auto first = tokenRequest("refresh_token", {{"refresh_token", refresh}});
  ASSERT_EQ(first->status, 200) << first->body;
  std::string next = json::parse(first->body)["refresh_token"];
  EXPECT_NE(next, refresh);
  EXPECT_EQ(get("/rest/v1/app_roles", json::parse(first->body)["access_token"])->status, 200);
  // Two requests of one page that renew at once both get an answer.
  EXPECT_EQ(tokenRequest("refresh_token", {{"refresh_token", refresh}})->status, 200);
  // A minute after its first use it is spent.
  db->exec("UPDATE refresh_tokens SET used_at = now() - interval '61 seconds' WHERE hash = $1",
           {tokenHash(refresh)});
  EXPECT_EQ(tokenRequest("refresh_token", {{"refresh_token", refresh}})->status, 400);
  db->exec("UPDATE refresh_tokens SET expires_at = now() - interval '1 second' WHERE hash = $1",
           {tokenHash(next)});
  EXPECT_EQ(tokenRequest("refresh_token", {{"refresh_token", next}})->status, 400);
  EXPECT_EQ(tokenRequest("refresh_token", {{"refresh_token", "made-up"}})->status, 400);
  EXPECT_EQ(tokenRequest("refresh_token", json::object())->status, 400);
}

TEST_F(Hub, RequestsWithoutAValidAccessTokenAreRefused) {
  std::string good = login("boss");
  std::time_t now = std::time(nullptr);
  Secret other(32, 'x');
  // The payload of a good token with another address in it, the signature kept.
  std::string tampered = good;
  {
    size_t a = good.find('.'), b = good.rfind('.');
    std::string p = R"({"sub":")" + std::to_string(owner) +
                    R"(","email":"other@varno.local","gen":1,"exp":)" + std::to_string(now + 3600) + "}";
    std::string enc(sodium_base64_ENCODED_LEN(p.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(enc.data(), enc.size(), reinterpret_cast<const unsigned char*>(p.data()), p.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    enc.resize(std::strlen(enc.c_str()));
    tampered = good.substr(0, a + 1) + enc + good.substr(b);
  }
  std::string unsignedToken = good.substr(0, good.rfind('.') + 1);
  const struct {
    const char* what;
    std::string token;
  } tokens[] = {
      {"none", ""},
      {"expired", signedToken(owner, "boss@varno.local", now - 1, secret)},
      {"forged with another key", signedToken(owner, "boss@varno.local", now + 3600, other)},
      {"payload changed", tampered},
      {"signature dropped", unsignedToken},
      {"the public key", "eyJhbGciOiJIUzI1NiJ9.eyJyb2xlIjoiYW5vbiJ9.c2lnbmF0dXJl"},
      {"an account that does not exist", signedToken(owner + 100, "ghost@varno.local", now + 3600, secret)},
  };
  const std::pair<std::string, std::string> requests[] = {
      {"GET", "/auth/v1/user"},
      {"GET", "/rest/v1/app_roles?select=role,factory_id"},
      {"GET", "/rest/v1/factories?select=id,name&order=id"},
      {"GET", "/rest/v1/app_state?id=eq.1&select=data,version"},
      {"PATCH", "/rest/v1/app_state?id=eq.1&version=eq.1"},
      {"POST", "/rest/v1/rpc/list_users"},
      {"POST", "/rest/v1/rpc/touch_presence"},
      {"GET", "/rest/v1/nothing"},
  };
  for (const auto& t : tokens) {
    for (const auto& [method, path] : requests) {
      httplib::Request req;
      req.method = method;
      req.path = path;
      if (!t.token.empty()) req.headers.emplace("Authorization", "Bearer " + t.token);
      if (method != "GET") req.body = R"({"data":{"x":1},"version":2})";
      auto r = client().send(req);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, 401) << t.what << " " << method << " " << path;
    }
  }
  EXPECT_EQ(storedVersion(1), 1);
  EXPECT_EQ(get("/auth/v1/user", good)->status, 200);
}

TEST_F(Hub, TheRolesListGivesTheUsersOwnRowFirstAndTheOwnerEverybodys) {
  addAccount("sara", "accountant", 2);
  addAccount("adel", "viewer", 1);
  std::string boss = login("boss"), sara = login("sara");
  auto mine = json::parse(get("/rest/v1/app_roles?select=role,factory_id", sara)->body);
  EXPECT_EQ(mine, json::parse(R"([{"role":"accountant","factory_id":2}])"));
  auto all = json::parse(get("/rest/v1/app_roles?select=email,role,factory_id", boss)->body);
  EXPECT_EQ(all, json::parse(R"([{"email":"boss@varno.local","role":"owner","factory_id":null},
                                 {"email":"adel@varno.local","role":"viewer","factory_id":1},
                                 {"email":"sara@varno.local","role":"accountant","factory_id":2}])"));
  auto one =
      json::parse(get("/rest/v1/app_roles?select=role,factory_id&email=eq.sara@varno.local", boss)->body);
  EXPECT_EQ(one, json::parse(R"([{"role":"accountant","factory_id":2}])"));
  EXPECT_EQ(get("/rest/v1/app_roles?select=password", boss)->status, 400);
}

TEST_F(Hub, FactoriesAreTheOnesTheUserMaySee) {
  addAccount("sara", "accountant", 2);
  auto all = json::parse(get("/rest/v1/factories?select=id,name&order=id", login("boss"))->body);
  EXPECT_EQ(all, json::parse(R"([{"id":1,"name":"الأول"},{"id":2,"name":"التاني"}])"));
  auto own = json::parse(get("/rest/v1/factories?select=id,name&order=id", login("sara"))->body);
  EXPECT_EQ(own, json::parse(R"([{"id":2,"name":"التاني"}])"));
  EXPECT_EQ(get("/rest/v1/factory_settings?select=inv_tpl", login("sara"))->body, R"([{"inv_tpl":1}])");
}

TEST_F(Hub, TheDocumentLoadsWithItsVersionOrTheVersionAlone) {
  std::string boss = login("boss");
  // Member order and spacing are the page's own: the merge compares texts.
  const std::string doc = R"({"next":5,"customers":[{"id":2,"name":"علي"}],"a":{"z":1,"b":2}})";
  ASSERT_EQ(patch(1, 1, R"({"data":)" + doc + R"(,"version":2})", boss)->status, 200);
  EXPECT_EQ(get("/rest/v1/app_state?id=eq.1&select=data,version", boss)->body,
            R"([{"data":)" + doc + R"(,"version":2}])");
  EXPECT_EQ(get("/rest/v1/app_state?id=eq.1&select=version", boss)->body, R"([{"version":2}])");
  EXPECT_EQ(get("/rest/v1/app_state?id=eq.2&select=data,version", boss)->body,
            R"([{"data":{},"version":1}])");
  EXPECT_EQ(get("/rest/v1/app_state?id=eq.9&select=data,version", boss)->body, "[]");
  EXPECT_EQ(get("/rest/v1/app_state?select=data,version", boss)->status, 400);
  EXPECT_EQ(get("/rest/v1/app_state?id=eq.1&select=data,secret", boss)->status, 400);
}

TEST_F(Hub, ASaveOnTheStoredVersionIsTakenAndAStaleOneAnswersTheEmptyList) {
  std::string boss = login("boss");
  auto r = patch(1, 1, R"({"data":{"next":2},"version":2})", boss);
  ASSERT_EQ(r->status, 200);
  EXPECT_EQ(r->body, R"([{"id":1,"version":2}])");
  // Made on version 1 again: another machine saved meanwhile.
  auto stale = patch(1, 1, R"({"data":{"next":3},"version":2})", boss);
  EXPECT_EQ(stale->status, 200);
  EXPECT_EQ(stale->body, "[]");
  EXPECT_EQ(storedDocument(1), R"({"next":2})");
  EXPECT_EQ(storedVersion(1), 2);
  // The version grows by one whatever the body says.
  EXPECT_EQ(patch(1, 2, R"({"data":{"next":4},"version":40})", boss)->body, R"([{"id":1,"version":3}])");
  // The other factory is untouched.
  EXPECT_EQ(storedVersion(2), 1);
}

TEST_F(Hub, SavesThatCannotBeTakenChangeNothing) {
  std::string boss = login("boss");
  const struct {
    const char* what;
    std::string query;
    std::string body;
    int status;
  } cases[] = {
      {"no data", "id=eq.1&version=eq.1", R"({"version":2})", 400},
      {"data not an object", "id=eq.1&version=eq.1", R"({"data":[1,2],"version":2})", 400},
      {"data a text", "id=eq.1&version=eq.1", R"({"data":"{}","version":2})", 400},
      {"broken JSON", "id=eq.1&version=eq.1", R"({"data":{"a":1,},"version":2})", 400},
      {"body not JSON", "id=eq.1&version=eq.1", "data", 400},
      {"no version named", "id=eq.1", R"({"data":{"a":1}})", 400},
      {"no factory named", "version=eq.1", R"({"data":{"a":1}})", 400},
      {"version not a number", "id=eq.1&version=eq.x", R"({"data":{"a":1}})", 400},
      {"another operator", "id=eq.1&version=gt.0", R"({"data":{"a":1}})", 400},
  };
  for (const auto& c : cases) {
    auto r = client().Patch("/rest/v1/app_state?" + c.query, auth(boss), c.body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
  }
  EXPECT_EQ(storedDocument(1), "{}");
  EXPECT_EQ(storedVersion(1), 1);
}

TEST_F(Hub, OfTwoSavesOnOneVersionExactlyOneIsTaken) {
  std::string boss = login("boss");
  // A document of some size, so that both requests are on their way at the same time.
  std::string filler(2'000'000, 'x');
  for (long long v = 1; v <= 5; ++v) {
    std::string answers[2];
    std::latch start(2);
    auto send = [&](int who) {
      std::string body = R"({"data":{"who":)" + std::to_string(who) + R"(,"pad":")" + filler +
                         R"("},"version":)" + std::to_string(v + 1) + "}";
      start.arrive_and_wait();
      auto r = patch(1, v, body, boss);
      answers[who] = r ? r->body : "no answer";
    };
    std::thread a(send, 0), b(send, 1);
    a.join();
    b.join();
    std::string won = R"([{"id":1,"version":)" + std::to_string(v + 1) + "}]";
    EXPECT_TRUE((answers[0] == won && answers[1] == "[]") || (answers[0] == "[]" && answers[1] == won))
        << "round " << v << ": " << answers[0] << " / " << answers[1];
    int winner = answers[0] == won ? 0 : 1;
    EXPECT_TRUE(storedDocument(1).starts_with(R"({"who":)" + std::to_string(winner)));
    EXPECT_EQ(storedVersion(1), v + 1);
  }
}

TEST_F(Hub, EachRoleReadsAndWritesOnlyWhatItMay) {
  addAccount("sara", "accountant", 1);
  addAccount("adam", "adder", 1);
  addAccount("vera", "viewer", 1);
  addAccount("omar", "accountant", 2);
  const struct {
    const char* name;
    long long fid;
    const char* load;  // the answer to the load, "" for a document row
    int saveStatus;
    bool saved;
  } cases[] = {
      {"sara", 1, "", 200, true},    {"adam", 1, "", 200, true}, {"vera", 1, "", 403, false},
      {"omar", 1, "[]", 200, false},  // another factory's row is not there for him
      {"boss", 2, "", 200, true},
  };
  for (const auto& c : cases) {
    std::string t = login(c.name);
    auto got = get("/rest/v1/app_state?id=eq." + std::to_string(c.fid) + "&select=data,version", t);
    ASSERT_EQ(got->status, 200);
    if (*c.load) {
      EXPECT_EQ(got->body, c.load) << c.name;
    } else {
      EXPECT_TRUE(got->body.starts_with(R"([{"data":)")) << c.name;
    }
    long long before = storedVersion(c.fid);
    auto r = patch(c.fid, before, R"({"data":{"by":")" + std::string(c.name) + R"("}})", t);
    EXPECT_EQ(r->status, c.saveStatus) << c.name << ": " << r->body;
    if (!c.saved && r->status == 200) {
      EXPECT_EQ(r->body, "[]") << c.name;
    }
    EXPECT_EQ(storedVersion(c.fid), before + (c.saved ? 1 : 0)) << c.name;
  }
  // Managing accounts is the owner's alone.
  std::string sara = login("sara");
  for (const char* fn :
       {"list_users", "list_presence", "list_activity", "create_user", "delete_user", "set_user_password"}) {
    EXPECT_EQ(rpc(fn, {{"p_id", owner}, {"p_name", "mallory"}, {"p_password", "12345678"}}, sara)->status,
              403)
        << fn;
  }
}

TEST_F(Hub, TheOwnerCreatesUsersWhoThenSignIn) {
  std::string boss = login("boss");
  auto made = rpc(
      "create_user",
      {{"p_name", " Sara "}, {"p_password", "sara-pass"}, {"p_role", "accountant"}, {"p_factory", 2}}, boss);
  ASSERT_EQ(made->status, 200) << made->body;
  const struct {
    json args;
    const char* message;  // what the users screen looks for in the refusal
  } refused[] = {
      {{{"p_name", "sara"}, {"p_password", "another-1"}, {"p_role", "viewer"}, {"p_factory", 1}}, "exists"},
      {{{"p_name", "SARA"}, {"p_password", "another-1"}, {"p_role", "viewer"}, {"p_factory", 1}}, "exists"},
      {{{"p_name", "ab"}, {"p_password", "another-1"}, {"p_role", "viewer"}, {"p_factory", 1}}, "bad name"},
      {{{"p_name", "ali baba"}, {"p_password", "another-1"}, {"p_role", "viewer"}, {"p_factory", 1}},
       "bad name"},
      {{{"p_name", "علي"}, {"p_password", "another-1"}, {"p_role", "viewer"}, {"p_factory", 1}}, "bad name"},
      {{{"p_name", "ali"}, {"p_password", "1234567"}, {"p_role", "viewer"}, {"p_factory", 1}}, "weak"},
      {{{"p_name", "ali"}, {"p_password", "another-1"}, {"p_role", "owner"}, {"p_factory", 1}}, "bad role"},
      {{{"p_name", "ali"}, {"p_password", "another-1"}, {"p_role", "king"}, {"p_factory", 1}}, "bad role"},
      {{{"p_name", "ali"}, {"p_password", "another-1"}, {"p_role", "viewer"}, {"p_factory", 7}},
       "bad factory"},
      {{{"p_name", "ali"}, {"p_password", "another-1"}, {"p_role", "viewer"}}, "bad factory"},
  };
  for (const auto& c : refused) {
    auto r = rpc("create_user", c.args, boss);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << c.args.dump();
    EXPECT_NE(json::parse(r->body)["message"].get<std::string>().find(c.message), std::string::npos)
        << c.args.dump() << " -> " << r->body;
  }
  // Eight characters, counted as characters: eight Arabic letters are sixteen bytes.
  EXPECT_EQ(
      rpc("create_user",
          {{"p_name", "mona"}, {"p_password", "كلمةسرطو"}, {"p_role", "viewer"}, {"p_factory", "1"}}, boss)
          ->status,
      200);
  auto users = json::parse(rpc("list_users", json::object(), boss)->body);
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(users[0]["name"], "boss");
  EXPECT_EQ(users[0]["role"], "owner");
  EXPECT_EQ(users[0]["factory_id"], nullptr);
  EXPECT_EQ(users[1]["name"], "sara");
  EXPECT_EQ(users[1]["role"], "accountant");
  EXPECT_EQ(users[1]["factory_id"], 2);
  EXPECT_EQ(users[2]["name"], "mona");
  std::string sara = login("sara", "sara-pass");
  EXPECT_EQ(json::parse(get("/rest/v1/app_roles?select=role,factory_id", sara)->body)[0]["factory_id"], 2);
  login("mona", "كلمةسرطو");
}

TEST_F(Hub, ANewPasswordEndsTheUsersSessionsAndADeletedUserIsOut) {
  long long sara = addAccount("sara", "accountant", 1);
  std::string boss = login("boss");
  auto r = tokenRequest("password", {{"email", "sara@varno.local"}, {"password", kPassword}});
  json s = json::parse(r->body);
  std::string access = s["access_token"], refresh = s["refresh_token"];
  EXPECT_EQ(rpc("set_user_password", {{"p_id", sara}, {"p_password", "short"}}, boss)->status, 400);
  ASSERT_EQ(rpc("set_user_password", {{"p_id", sara}, {"p_password", "new-pass-22"}}, boss)->status, 200);
  EXPECT_EQ(get("/rest/v1/app_roles", access)->status, 401);
  EXPECT_EQ(tokenRequest("refresh_token", {{"refresh_token", refresh}})->status, 400);
  EXPECT_EQ(tokenRequest("password", {{"email", "sara@varno.local"}, {"password", kPassword}})->status, 400);
  std::string fresh = login("sara", "new-pass-22");
  // The owner's own new password keeps the owner signed in.
  ASSERT_EQ(rpc("set_user_password", {{"p_id", owner}, {"p_password", "boss-new-1"}}, boss)->status, 200);
  EXPECT_EQ(get("/rest/v1/app_roles", boss)->status, 200);

  EXPECT_EQ(rpc("delete_user", {{"p_id", owner}}, boss)->status, 400);
  ASSERT_EQ(rpc("delete_user", {{"p_id", std::to_string(sara)}}, boss)->status, 200);
  EXPECT_EQ(get("/rest/v1/app_roles", fresh)->status, 401);
  EXPECT_EQ(tokenRequest("password", {{"email", "sara@varno.local"}, {"password", "new-pass-22"}})->status,
            400);
  EXPECT_EQ(rpc("delete_user", {{"p_id", sara}}, boss)->status, 404);
  EXPECT_EQ(rpc("set_user_password", {{"p_id", sara}, {"p_password", "whatever-1"}}, boss)->status, 404);
  EXPECT_EQ(json::parse(rpc("list_users", json::object(), boss)->body).size(), 1u);
}

TEST_F(Hub, PresenceAndActivityAreRecordedAndListed) {
  addAccount("sara", "accountant", 1);
  std::string boss = login("boss"), sara = login("sara");
  ASSERT_EQ(rpc("touch_presence", {{"p_login", true}}, sara)->status, 200);
  ASSERT_EQ(rpc("touch_presence", {{"p_login", false}}, boss)->status, 200);
  auto presence = json::parse(rpc("list_presence", json::object(), boss)->body);
  ASSERT_EQ(presence.size(), 2u);
  EXPECT_EQ(presence[0]["name"], "boss");
  EXPECT_EQ(presence[0]["last_login"], nullptr);  // seen, never logged in through the page
  EXPECT_EQ(presence[1]["name"], "sara");
  // Moments in UTC with milliseconds.
  for (const char* k : {"last_login", "last_seen"}) {
    std::string m = presence[1][k];
    EXPECT_EQ(m.size(), 24u) << m;
    EXPECT_EQ(m.back(), 'Z') << m;
    EXPECT_EQ(m[10], 'T') << m;
    EXPECT_EQ(m[19], '.') << m;
  }
  std::string lastLogin = presence[1]["last_login"];
  rpc("touch_presence", {{"p_login", false}}, sara);
  EXPECT_EQ(json::parse(rpc("list_presence", json::object(), boss)->body)[1]["last_login"], lastLogin);

  for (const char* text : {"أضاف عميل علي", "عدّل فاتورة #12", "حذف مورد سمير"}) {
    ASSERT_EQ(rpc("log_action", {{"p_text", text}}, sara)->status, 200);
  }
  EXPECT_EQ(rpc("log_action", json::object(), sara)->status, 400);
  auto activity = json::parse(rpc("list_activity", {{"p_limit", 300}}, boss)->body);
  ASSERT_EQ(activity.size(), 3u);
  EXPECT_EQ(activity[0]["text"], "حذف مورد سمير");  // newest first
  EXPECT_EQ(activity[0]["name"], "sara");
  EXPECT_EQ(activity[2]["text"], "أضاف عميل علي");
  EXPECT_EQ(activity[0]["ts"].get<std::string>().size(), 24u);
  EXPECT_EQ(json::parse(rpc("list_activity", {{"p_limit", 2}}, boss)->body).size(), 2u);
  EXPECT_EQ(rpc("no_such_function", json::object(), boss)->status, 404);
}

// A server that keeps only the five newest activity entries.
class HubShortActivity : public Hub {
 protected:
  void SetUp() override {
    activityKept = 5;
    Hub::SetUp();
  }
};

TEST_F(HubShortActivity, TheActivityListKeepsItsNewestEntriesAndDropsTheOlder) {
  addAccount("sara", "accountant", 1);
  std::string boss = login("boss"), sara = login("sara");
  for (int i = 1; i <= 8; ++i) {
    ASSERT_EQ(rpc("log_action", {{"p_text", "عملية " + std::to_string(i)}}, i % 2 ? sara : boss)->status,
              200);
  }
  auto activity = json::parse(rpc("list_activity", {{"p_limit", 1000}}, boss)->body);
  std::vector<std::string> texts;
  for (const auto& a : activity) texts.push_back(a["text"]);
  EXPECT_EQ(texts, (std::vector<std::string>{"عملية 8", "عملية 7", "عملية 6", "عملية 5", "عملية 4"}));
  // Nothing older is left behind in the table either.
  PgResult rows = db->exec("SELECT count(*) FROM activity");
  ASSERT_TRUE(rows.ok()) << rows.error();
  EXPECT_EQ(rows.getInt(0, 0), 5);
}

// The raw answer to a request of headers only: what the server says before any body arrives.
std::string headOnly(int port, const std::string& head) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string out;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::send(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size())) {
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[4096];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n > 0) out.assign(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

TEST_F(Hub, BodiesAreBoundedBeforeTheyAreRead) {
  std::string boss = login("boss");
  auto head = [&](const std::string& path, const std::string& token, const std::string& length) {
    std::string h = "PATCH " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
    if (!token.empty()) h += "Authorization: Bearer " + token + "\r\n";
    return headOnly(port, h + "Content-Length: " + length + "\r\n\r\n");
  };
  const std::string state = "/rest/v1/app_state?id=eq.1&version=eq.1";
  EXPECT_TRUE(head(state, boss, "300000000").starts_with("HTTP/1.1 413"));
  // Nobody without a token makes the server wait for a large body.
  EXPECT_TRUE(head(state, "", "200000000").starts_with("HTTP/1.1 401"));
  EXPECT_TRUE(head("/auth/v1/token?grant_type=password", "", "100000").starts_with("HTTP/1.1 413"));
  auto big = rpc("log_action", {{"p_text", std::string(70'000, 'a')}}, boss);
  EXPECT_EQ(big->status, 413);
  EXPECT_EQ(json::parse(rpc("list_activity", json::object(), boss)->body).size(), 0u);
}

TEST_F(Hub, TheDesktopProgramsPagesMayCallItFromTheBrowser) {
  const struct {
    const char* origin;
    bool allowed;
  } cases[] = {
      {"http://127.0.0.1:47831", true},
      {"http://localhost:47838", true},
      {"https://example.com", false},
      {"http://127.0.0.1.example.com:80", false},
  };
  for (const auto& c : cases) {
    httplib::Request req;
    req.method = "OPTIONS";
    req.path = "/rest/v1/app_state";
    req.headers = {{"Origin", c.origin},
                   {"Access-Control-Request-Method", "PATCH"},
                   {"Access-Control-Request-Headers", "apikey,authorization,content-type,prefer"}};
    auto r = client().send(req);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 204) << c.origin;
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "") << c.origin;
    if (c.allowed) {
      EXPECT_NE(r->get_header_value("Access-Control-Allow-Headers").find("prefer"), std::string::npos);
      EXPECT_NE(r->get_header_value("Access-Control-Allow-Methods").find("PATCH"), std::string::npos);
    }
  }
}

TEST_F(Hub, TheLogHasEachOutcomeAndNoSecret) {
  auto r = tokenRequest("password", {{"email", "boss@varno.local"}, {"password", kPassword}});
  json s = json::parse(r->body);
  std::string access = s["access_token"], refresh = s["refresh_token"];
  tokenRequest("password", {{"email", "boss@varno.local"}, {"password", "wrong-secret-9"}});
  patch(1, 1, R"({"data":{"next":2}})", access);
  patch(1, 1, R"({"data":{"next":3}})", access);
  tokenRequest("refresh_token", {{"refresh_token", refresh}});
  std::lock_guard<std::mutex> lock(logLock);
  std::string all;
  for (const auto& l : logLines) all += l + "\n";
  EXPECT_NE(all.find("POST /auth/v1/token 200"), std::string::npos) << all;
  EXPECT_NE(all.find("POST /auth/v1/token 400"), std::string::npos) << all;
  EXPECT_NE(all.find("PATCH /rest/v1/app_state 200"), std::string::npos) << all;
  EXPECT_NE(all.find("boss saved v2"), std::string::npos) << all;
  EXPECT_NE(all.find("boss stale v1"), std::string::npos) << all;
  for (const std::string& secretText : {std::string(kPassword), std::string("wrong-secret-9"), access,
                                        refresh, access.substr(access.rfind('.') + 1)}) {
    EXPECT_EQ(all.find(secretText), std::string::npos) << secretText;
  }
}

}  // namespace
}  // namespace kest::hub
