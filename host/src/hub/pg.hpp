// A thin layer over libpq: one connection, statements with $1.. parameters only, results as text.
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kest::hub {

// A parameter: its text, or SQL NULL.
using Param = std::optional<std::string>;

class PgResult {
 public:
  PgResult() = default;
  explicit PgResult(PGresult* r) : r_(r, &PQclear) {}
  // True for a command or a query that succeeded.
  bool ok() const;
  // The five-character SQLSTATE of a failure ("23505" for a unique violation), else "".
  std::string state() const;
  // The server's message of a failure, one line.
  std::string error() const;
  int rows() const { return r_ ? PQntuples(r_.get()) : 0; }
  bool isNull(int row, int col) const { return PQgetisnull(r_.get(), row, col) != 0; }
  std::string_view get(int row, int col) const {
    return {PQgetvalue(r_.get(), row, col), static_cast<size_t>(PQgetlength(r_.get(), row, col))};
  }
  long long getInt(int row, int col) const;

 private:
  std::shared_ptr<PGresult> r_;
};

class Pg {
 public:
  // conninfo: libpq's connection string ("host=/folder dbname=varnokest"). It may hold a password:
  // it is never logged.
  explicit Pg(std::string conninfo) : conninfo_(std::move(conninfo)) {}
  Pg(const Pg&) = delete;
  Pg& operator=(const Pg&) = delete;
  ~Pg();

  // Connects when not connected (or when the connection broke). False with the reason otherwise.
  bool connect(std::string* error);
  // Runs one statement; the parameters are passed apart from the SQL text, never written into it.
  // When the connection turns out broken (a restarted server, a managed database that closes idle
  // connections), a fresh one is made and, with `mayRepeat`, the statement sent once more. Writes
  // pass false: whether a statement whose answer was lost ran or not cannot be told, and a save
  // run twice would store an edit twice.
  PgResult exec(const char* sql, const std::vector<Param>& params = {}, bool mayRepeat = true);
  // Runs several statements of the program's own text in one go (the schema); never given
  // anything from a request.
  PgResult script(const char* sql);

 private:
  std::string conninfo_;
  PGconn* conn_ = nullptr;
};

}  // namespace kest::hub
