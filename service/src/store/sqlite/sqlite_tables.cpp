/*
 * Reads a SQLite database's structure and rows through the C API, on the connection a SOCI session
 * already holds. One entry point gathers the table names first, then queries the catalogue again
 * for each table's columns, key and foreign keys. The other runs a caller's select and passes the
 * rows to a callback as text. Both reach the raw handle through the same check and run on a small
 * statement owner that turns SQLite errors into exceptions.
 */
#include "store/sqlite/sqlite_tables.hpp"

// SOCI declares the SQLite API inside namespace sqlite_api; do not include <sqlite3.h> directly.
#include <soci/sqlite3/soci-sqlite3.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>

namespace tuvo::store {

namespace {

using namespace sqlite_api;

sqlite3* connection(soci::session& sql) {
  // The cast below is unchecked, so the backend name has to be tested first. The handle still
  // belongs to the session and must not be closed here.
  if (sql.get_backend_name() != "sqlite3") throw std::logic_error("not a SQLite session");
  return static_cast<soci::sqlite3_session_backend*>(sql.get_backend())->conn_;
}

class Statement {
 public:
  Statement(sqlite3* db, const std::string& text) : db_(db) {
    if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &st_, nullptr) !=
        SQLITE_OK) {
      // The destructor does not run when a constructor throws, but nothing leaks: SQLite leaves
      // the statement null when preparing fails.
      throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // False when there are no more rows.
  bool step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  sqlite3_stmt* get() const { return st_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

std::string text(sqlite3_stmt* st, int column) {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  if (data == nullptr) return {};
  // The byte count is asked for after the text call, so it is the length of the UTF-8 form; using
  // it keeps any embedded NUL.
  return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
}

// Table names come from the catalogue itself, but are quoted all the same.
std::string quoted(const std::string& name) {
  std::string out = "\"";
  for (const char c : name) {
    // An embedded quote is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::vector<SqliteTable> sqlite_tables(soci::session& sql) {
  sqlite3* db = connection(sql);
  std::vector<SqliteTable> tables;
  {
    // The backslash makes the underscore literal; unescaped, it would match any character and also
    // drop a table called sqlitex. The block finalizes this statement before the per-table queries
    // start.
    Statement st(db,
                 "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table'"
                 " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    while (st.step()) tables.push_back({text(st.get(), 0), {}, {}, {}, {}});
  }
  for (auto& table : tables) {
    std::map<int, std::string> key;
    Statement columns(db, "SELECT name, pk FROM pragma_table_info(" + quoted(table.name) + ")");
    while (columns.step()) {
      table.columns.push_back(text(columns.get(), 0));
      // pk is the column's 1-based place in the primary key, 0 outside it. For columns a, b with
      // PRIMARY KEY (b, a), the map holds 1 -> b and 2 -> a, so the key comes out as b, a.
      if (const int pk = sqlite3_column_int(columns.get(), 1); pk > 0) {
        key[pk] = table.columns.back();
      }
    }
    for (const auto& [order, column] : key) table.primary_key.push_back(column);
    Statement keys(db, "SELECT \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(" +
                           quoted(table.name) + ")");
    while (keys.step()) {
      const auto parent = text(keys.get(), 0);
      // The catalogue gives one row per column of a foreign key, so a parent can turn up
      // repeatedly; the search keeps it listed once.
      if (parent == table.name) {
        table.self_reference.emplace(text(keys.get(), 1), text(keys.get(), 2));
      } else if (std::find(table.parents.begin(), table.parents.end(), parent) ==
                 table.parents.end()) {
        table.parents.push_back(parent);
      }
    }
  }
  return tables;
}

void each_sqlite_row(soci::session& sql, const std::string& select,
                     const std::function<void(const TextRow&)>& row) {
  Statement st(connection(sql), select);
  const int n = sqlite3_column_count(st.get());
  // One row buffer serves the whole result, so the callback must copy what it wants to keep after
  // it returns.
  TextRow values(static_cast<std::size_t>(n));
  while (st.step()) {
    for (int i = 0; i < n; ++i) {
      auto& value = values[static_cast<std::size_t>(i)];
      // SQLite types each value, not each column, so the type is checked anew in every row and
      // before any conversion.
      switch (sqlite3_column_type(st.get(), i)) {
        case SQLITE_NULL:
          value.reset();
          break;
        case SQLITE_INTEGER:
          value = std::to_string(sqlite3_column_int64(st.get(), i));
          break;
        case SQLITE_FLOAT: {
          // The shortest form of a double takes at most 24 characters, as in
          // -2.2250738585072014e-308.
          char buffer[32];
          const auto end =
              std::to_chars(buffer, buffer + sizeof buffer, sqlite3_column_double(st.get(), i)).ptr;
          value = std::string(buffer, end);
          break;
        }
        case SQLITE_TEXT:
          value = text(st.get(), i);
          break;
        default:
          // By this point the callback may already have received earlier rows.
          throw std::runtime_error("a column holds binary data, which no table of ours stores");
      }
    }
    row(values);
  }
}

}  // namespace tuvo::store
