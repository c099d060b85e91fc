/*
 * Runs SQL through libpq over one connection that `Pg` owns and remakes when its status is no
 * longer OK; both `exec` and `script` call `connect` before sending anything. `PgResult` holds the
 * libpq result in a `shared_ptr` released by `PQclear`, so copies share one result. A default
 * `PgResult` means nothing was sent: it is not ok, has an empty state, reports "no connection" and
 * has zero rows.
 */
#include "pg.hpp"

#include <cstdlib>

namespace kest::hub {

bool PgResult::ok() const {
  if (!r_) return false;
  ExecStatusType s = PQresultStatus(r_.get());
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

std::string PgResult::state() const {
  if (!r_) return "";
  const char* s = PQresultErrorField(r_.get(), PG_DIAG_SQLSTATE);
  return s ? s : "";
}

std::string PgResult::error() const {
  if (!r_) return "no connection";
  std::string e = PQresultErrorMessage(r_.get());
  while (!e.empty() && (e.back() == '\n' || e.back() == ' ')) e.pop_back();
  for (char& c : e)
    if (c == '\n') c = ' ';
  return e;
}

long long PgResult::getInt(int row, int col) const {
  // The text value is parsed in base 10; a value with no leading digits gives 0.
  return std::strtoll(PQgetvalue(r_.get(), row, col), nullptr, 10);
}

Pg::~Pg() {
  if (conn_) PQfinish(conn_);
}

bool Pg::connect(std::string* error) {
  if (conn_ && PQstatus(conn_) == CONNECTION_OK) return true;
  // A broken connection is freed before a new one replaces it.
  if (conn_) PQfinish(conn_);
  conn_ = PQconnectdb(conninfo_.c_str());
  if (PQstatus(conn_) == CONNECTION_OK) {
    // The server's notices ("already exists, skipping") are not the program's to print.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    return true;
  }
  if (error) {
    *error = PQerrorMessage(conn_);
    while (!error->empty() && (error->back() == '\n' || error->back() == ' ')) error->pop_back();
    for (char& c : *error)
      if (c == '\n') c = ' ';
  }
  // A failed connection object is freed as well, and `conn_` is set to null so the next call tries
  // again from scratch.
  PQfinish(conn_);
  conn_ = nullptr;
  return false;
}

PgResult Pg::exec(const char* sql, const std::vector<Param>& params, bool mayRepeat) {
  std::vector<const char*> values;
  values.reserve(params.size());
  // A null `Param` becomes a null pointer, which `PQexecParams` sends as SQL NULL; all values go
  // as text.
  for (const Param& p : params) values.push_back(p ? p->c_str() : nullptr);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!connect(nullptr)) return PgResult();
    PgResult r(PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                            nullptr, 0));
    // A retry happens only when the statement failed and the connection is also down. If the
    // second attempt fails the same way, the loop ends with an empty result rather than the failed
    // one.
    if (!r.ok() && PQstatus(conn_) != CONNECTION_OK && mayRepeat) continue;
    return r;
  }
  return PgResult();
}

PgResult Pg::script(const char* sql) {
  if (!connect(nullptr)) return PgResult();
  // `PQexec` accepts several statements separated by semicolons. It is sent once, with no retry.
  return PgResult(PQexec(conn_, sql));
}

}  // namespace kest::hub
