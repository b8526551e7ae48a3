/*
 * Supplies the Postgres side of Database. The constructor opens every pooled connection up front,
 * and the overrides cover what depends on the driver: running a script, starting a write
 * transaction and recognising a duplicate key.
 */
#include "store/postgres/postgres_database.hpp"

#include <libpq-fe.h>

#include <soci/postgresql/soci-postgresql.h>

#include <stdexcept>

namespace tuvo::store {

namespace {

class PostgresDatabase final : public Database {
 public:
  PostgresDatabase(const std::string& url, std::size_t pool_size)
      : Database(Dialect::Postgres, pool_size) {
    for (std::size_t i = 0; i < pool_size; ++i) {
      pool().at(i).open(*soci::factory_postgresql(), url);
    }
  }

  // Goes to libpq directly because PQexec accepts several semicolon-separated statements in one
  // string. It stops at the first one that fails, and that error is thrown.
  void exec_script(soci::session& sql, const std::string& script) override {
    auto* backend = static_cast<soci::postgresql_session_backend*>(sql.get_backend());
    PGresult* result = PQexec(backend->conn_, script.c_str());
    const auto status = PQresultStatus(result);
    // Copied before PQclear, which frees the memory the message points into.
    std::string message = PQresultErrorMessage(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(message);
  }

  void begin_write(soci::session& sql) override { sql.once << "BEGIN"; }

  // Works on the message text, where either the English wording or the SQLSTATE for a unique
  // violation is enough.
  bool is_unique_violation(const std::exception& e) const override {
    const std::string_view what = e.what();
    return what.find("duplicate key value") != std::string_view::npos ||
           what.find("23505") != std::string_view::npos;
  }
};

}  // namespace

std::unique_ptr<Database> open_postgres(const std::string& url, std::size_t pool_size) {
  return std::make_unique<PostgresDatabase>(url, pool_size);
}

}  // namespace tuvo::store
