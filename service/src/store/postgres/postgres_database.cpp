#include "store/postgres/postgres_database.hpp"

#include <libpq-fe.h>
#include <poll.h>

#include <soci/postgresql/soci-postgresql.h>

#include <stdexcept>

#include "util/log.hpp"

namespace tuvo::store {

PGconn* postgres_connection(soci::session& sql) {
  // Only ever called with PostgreSQL sessions (SOCI's backends carry no usable type information).
  auto* backend = static_cast<soci::postgresql_session_backend*>(sql.get_backend());
  return backend != nullptr ? backend->conn_ : nullptr;
}

namespace {

bool healthy(PGconn* conn) { return conn != nullptr && PQstatus(conn) == CONNECTION_OK; }

// Bounds on a database that vanished without a word (a cut network), unless the URL sets its
// own: connecting gives up after 5 s, an idle connection is probed after 30 s, and a request
// whose answer does not come is abandoned after 30 s (the request then gets 503).
std::string with_connection_bounds(std::string url) {
  static const std::pair<const char*, const char*> bounds[] = {{"connect_timeout", "5"},
                                                               {"keepalives_idle", "30"},
                                                               {"keepalives_interval", "10"},
                                                               {"keepalives_count", "3"},
                                                               {"tcp_user_timeout", "30000"}};
  for (const auto& [key, value] : bounds) {
    if (url.find(std::string(key) + "=") != std::string::npos) continue;
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += std::string(key) + "=" + value;
  }
  return url;
}

class PostgresDatabase final : public Database {
 public:
  PostgresDatabase(const std::string& url, std::size_t pool_size)
      : Database(Dialect::Postgres, url, pool_size) {
    for (std::size_t i = 0; i < pool_size; ++i) {
      pool().at(i).open(*soci::factory_postgresql(), with_connection_bounds(url));
    }
  }

  void exec_script(soci::session& sql, const std::string& script) override {
    PGresult* result = PQexec(postgres_connection(sql), script.c_str());
    const auto status = PQresultStatus(result);
    std::string message = PQresultErrorMessage(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(message);
  }

  // Write transactions take turns, as SQLite's BEGIN IMMEDIATE makes them: the write rules read
  // before they write (the next position among siblings, the one completed column of a board),
  // and must not interleave with another instance's or worker's. Reads never wait for this.
  // One lock per schema, held until COMMIT or ROLLBACK; one round trip with the BEGIN.
  void begin_write(soci::session& sql) override {
    exec_script(sql,
                "BEGIN; SELECT pg_advisory_xact_lock(hashtext('tuvo-server writes ' || "
                "current_schema()))");
  }

  // Works on the message text, where either the English wording or the SQLSTATE for a unique
  // violation is enough.
  bool is_unique_violation(const std::exception& e) const override {
    const std::string_view what = e.what();
    return what.find("duplicate key value") != std::string_view::npos ||
           what.find("23505") != std::string_view::npos;
  }

  bool connected(soci::session& sql) override { return healthy(postgres_connection(sql)); }

 protected:
  void prepare_lease(soci::session& sql) override {
    PGconn* conn = postgres_connection(sql);
    if (healthy(conn)) {
      // A server that went away (restarted, or ended the connection) has said so and closed the
      // socket: reading what is waiting notices it now rather than in the middle of the work.
      pollfd ready{PQsocket(conn), POLLIN, 0};
      if (poll(&ready, 1, 0) <= 0) return;
      if (PQconsumeInput(conn) == 1 && healthy(conn)) return;
    }
    try {
      sql.reconnect();
    } catch (const std::exception& e) {
      throw Unavailable(std::string("cannot reach the database: ") + e.what());
    }
    if (!connected(sql)) throw Unavailable("cannot reach the database");
    log_info("database connection re-established");
  }
};

}  // namespace

std::unique_ptr<Database> open_postgres(const std::string& url, std::size_t pool_size) {
  return std::make_unique<PostgresDatabase>(url, pool_size);
}

}  // namespace tuvo::store
