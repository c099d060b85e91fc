/*
 * Creates the server's tables with one idempotent script and provides the steps that write
 * factories, accounts and documents. Each step checks its input in C++ first, then runs a single
 * parameterized statement through `Pg::exec`. Failures that come from the database are reported
 * through an optional `error` string.
 */
#include "schema.hpp"

#include "auth.hpp"
#include "json.hpp"

namespace kest::hub {

namespace {

// Every statement is idempotent: the first-run command may run again on the same database.
// app_state.data is text, not jsonb: the document keeps its bytes and member order (the page's merge
// compares JSON texts), and the server checks it is a JSON object before storing it. Its storage is
// EXTERNAL: a 25 MB document is written out of line without compression, which would cost a
// second or more per save for a few megabytes saved on disk.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS factories (
  id bigint PRIMARY KEY,
  name text NOT NULL
);
CREATE TABLE IF NOT EXISTS accounts (
  id bigserial PRIMARY KEY,
  name text NOT NULL UNIQUE,
  pw_hash text NOT NULL,
  token_gen bigint NOT NULL DEFAULT 1,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE IF NOT EXISTS app_roles (
  account_id bigint PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  role text NOT NULL CHECK (role IN ('owner', 'accountant', 'adder', 'viewer')),
  factory_id bigint REFERENCES factories(id),
  CHECK (role = 'owner' OR factory_id IS NOT NULL)
);
CREATE TABLE IF NOT EXISTS app_state (
  id bigint PRIMARY KEY REFERENCES factories(id) ON DELETE CASCADE,
  data text NOT NULL,
  version bigint NOT NULL,
  updated_at timestamptz NOT NULL DEFAULT now(),
  updated_by bigint
);
ALTER TABLE app_state ALTER COLUMN data SET STORAGE EXTERNAL;
CREATE TABLE IF NOT EXISTS refresh_tokens (
  hash text PRIMARY KEY,
  account_id bigint NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at timestamptz NOT NULL,
  used_at timestamptz
);
CREATE TABLE IF NOT EXISTS presence (
  account_id bigint PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  last_login timestamptz,
  last_seen timestamptz
);
CREATE TABLE IF NOT EXISTS activity (
  id bigserial PRIMARY KEY,
  account_id bigint REFERENCES accounts(id) ON DELETE SET NULL,
  name text NOT NULL,
  ts timestamptz NOT NULL DEFAULT now(),
  text text NOT NULL
);
)sql";

// Always returns false, so `r.ok() || fail(error, ...)` gives the result and records the reason in
// one expression.
bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

Made failed(std::string* error, const std::string& why) {
  if (error) *error = why;
  return Made::Failed;
}

}  // namespace

bool createSchema(Pg& db, std::string* error) {
  std::string why;
  // Connecting separately keeps libpq's real connection reason, since `script` on a failed
  // connection only reports "no connection".
  if (!db.connect(&why)) return fail(error, why);
  PgResult r = db.script(kSchema);
  return r.ok() || fail(error, r.error());
}

bool putFactory(Pg& db, long long id, const std::string& name, std::string* error) {
  // One statement upserts the factory's name and adds its state row ('{}', version 1) only when
  // that row is missing. An existing document and its version are left as they are.
  PgResult r = db.exec(
      "WITH f AS (INSERT INTO factories (id, name) VALUES ($1, $2) "
      "ON CONFLICT (id) DO UPDATE SET name = EXCLUDED.name RETURNING id) "
      "INSERT INTO app_state (id, data, version) SELECT id, '{}', 1 FROM f ON CONFLICT (id) DO NOTHING",
      {std::to_string(id), name});
  return r.ok() || fail(error, r.error());
}

std::string cleanUserName(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  if (name.size() < 3 || name.size() > 40) return "";
  std::string out;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // Punctuation is allowed anywhere except first, so "a..b" passes and "_bob" gives "". Any
    // other byte, including non-ASCII, rejects the whole name.
    if (!alnum && (out.empty() || (c != '.' && c != '_' && c != '-'))) return "";
    out += c;
  }
  return out;
}

bool strongEnough(std::string_view password) {
  size_t chars = 0;
  for (char c : password)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  return chars >= 8;
}

Made createAccount(Pg& db, std::string_view name, std::string_view password, std::string_view role,
                   std::optional<long long> factory, long long* id, std::string* error) {
  std::string clean = cleanUserName(name);
  if (clean.empty()) return Made::BadName;
  if (!strongEnough(password)) return Made::Weak;
  if (role != "owner" && role != "accountant" && role != "adder" && role != "viewer") return Made::BadRole;
  Param fid;
  // Owners keep `fid` as NULL, which the table's CHECK allows only for the owner role.
  if (role != "owner") {
    if (!factory) return Made::BadFactory;
    // Checking first means a missing factory gives `BadFactory` instead of a foreign-key failure.
    PgResult f = db.exec("SELECT 1 FROM factories WHERE id = $1", {std::to_string(*factory)});
    if (!f.ok()) return failed(error, f.error());
    if (f.rows() == 0) return Made::BadFactory;
    fid = std::to_string(*factory);
  }
  std::string hash = hashPassword(password);
  if (hash.empty()) return failed(error, "password hashing failed (memory)");
  // Both rows come from one statement, so an account is never stored without its role. `$4` is
  // cast because it may be an untyped NULL. Repeating is off because this is a write.
  PgResult r = db.exec(
      "WITH a AS (INSERT INTO accounts (name, pw_hash) VALUES ($1, $2) RETURNING id) "
      "INSERT INTO app_roles (account_id, role, factory_id) SELECT id, $3, $4::bigint FROM a "
      "RETURNING account_id",
      {clean, hash, std::string(role), fid}, false);
  // SQLSTATE 23505 is the unique violation on `accounts.name`. It is checked before `ok()` because
  // that result is a failure.
  if (r.state() == "23505") return Made::Exists;
  if (!r.ok() || r.rows() != 1) return failed(error, r.error());
  if (id) *id = r.getInt(0, 0);
  return Made::Ok;
}

bool importDocument(Pg& db, long long factory, std::string_view text, long long* version,
                    std::string* error) {
  // The byte-order mark is removed both for the check and for the stored text.
  std::string fault = documentFault(withoutBom(text));
  if (!fault.empty()) return fail(error, "not a business document: " + fault);
  // The version is raised inside the UPDATE itself. A missing factory row returns zero rows
  // instead of an error.
  PgResult r = db.exec(
      "UPDATE app_state SET data = $2, version = version + 1, updated_at = now() WHERE id = $1 "
      "RETURNING version",
      {std::to_string(factory), std::string(withoutBom(text))}, false);
  if (!r.ok()) return fail(error, r.error());
  if (r.rows() == 0) return fail(error, "no factory " + std::to_string(factory));
  if (version) *version = r.getInt(0, 0);
  return true;
}

}  // namespace kest::hub
