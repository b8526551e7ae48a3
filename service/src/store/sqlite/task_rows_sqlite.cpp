/*
 * Runs a task query straight on SQLite's C API and decodes each result row into a TaskRead. The
 * query's SQL is prepared, its texts, integers and reals are bound by placeholder name, and the
 * rows are then stepped through, result column i going to the i-th selected field of the task
 * description. Overloads on the field's C++ type choose the decoding. A session on another backend
 * gets nullopt before anything runs.
 */
#include "store/sqlite/task_rows_sqlite.hpp"

// SOCI declares the SQLite API inside namespace sqlite_api; do not include <sqlite3.h> directly.
#include <soci/sqlite3/soci-sqlite3.h>

#include <stdexcept>
#include <string>
#include <variant>

#include "records/descriptions.hpp"

namespace tuvo::store {

namespace {

using namespace sqlite_api;

// Owns a prepared statement.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& text) : db_(db) {
    if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &st_, nullptr) !=
        SQLITE_OK) {
      throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return st_; }

  int index(const std::string& name) const {
    // SQLite counts the colon as part of a parameter's name, while the query's names come without
    // it. Indexes start at 1, so 0 can mean not found.
    const int i = sqlite3_bind_parameter_index(st_, (":" + name).c_str());
    if (i == 0) throw std::logic_error("sqlite: no placeholder :" + name);
    return i;
  }
  // Meant for bind results: a successful step returns SQLITE_ROW or SQLITE_DONE, which this would
  // treat as errors.
  void check(int rc) const {
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

std::string text(sqlite3_stmt* st, int column) {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  if (data == nullptr) return {};
  return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
}

// One column into the field of its C++ type.
void column(sqlite3_stmt* st, int i, std::string& out) { out = text(st, i); }
void column(sqlite3_stmt* st, int i, std::optional<std::string>& out) {
  if (sqlite3_column_type(st, i) == SQLITE_NULL) {
    out.reset();
  } else {
    out = text(st, i);
  }
}
// For the plain numeric overloads a NULL column reads as 0 or false.
void column(sqlite3_stmt* st, int i, int& out) { out = sqlite3_column_int(st, i); }
void column(sqlite3_stmt* st, int i, bool& out) { out = sqlite3_column_int(st, i) != 0; }
void column(sqlite3_stmt* st, int i, long long& out) { out = sqlite3_column_int64(st, i); }
void column(sqlite3_stmt* st, int i, std::optional<long long>& out) {
  // The integer read gives 0 for NULL, so only the type tells a missing value from a stored 0.
  if (sqlite3_column_type(st, i) == SQLITE_NULL) {
    out.reset();
  } else {
    out = sqlite3_column_int64(st, i);
  }
}
void column(sqlite3_stmt* st, int i, double& out) { out = sqlite3_column_double(st, i); }

}  // namespace

std::optional<std::vector<TaskRead>> read_tasks_sqlite(soci::session& sql, const Query& query) {
  if (sql.get_backend_name() != "sqlite3") return std::nullopt;
  auto* backend = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
  Statement st(backend->conn_, query.sql());
  for (const auto& [name, value] : query.texts()) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the query's strings must
    // stay alive and unchanged until the last step.
    st.check(sqlite3_bind_text(st.get(), st.index(name), value.data(),
                               static_cast<int>(value.size()), SQLITE_STATIC));
  }
  for (const auto& [name, value] : query.integers()) {
    st.check(sqlite3_bind_int64(st.get(), st.index(name), value));
  }
  for (const auto& [name, value] : query.reals()) {
    st.check(sqlite3_bind_double(st.get(), st.index(name), value));
  }

  // The columns of select_tasks(): the task description's selected fields, in order.
  std::vector<const records::Field<TaskRead>*> fields;
  // This filter and order must match the select list, because columns are found by position alone.
  // If the second of three fields is not stored, the first and third read columns 0 and 1.
  for (const auto& f : records::task_description().fields) {
    if (f.stored != records::Stored::None) fields.push_back(&f);
  }
  std::vector<TaskRead> out;
  sqlite3_stmt* s = st.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    TaskRead& read = out.emplace_back();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // slot.ref gives the member inside this row's TaskRead, and its type picks the column
      // overload; a field type without an overload does not compile.
      std::visit([&](const auto& slot) { column(s, static_cast<int>(i), slot.ref(read)); },
                 fields[i]->access);
    }
  }
  // The loop also stops on an error; throwing keeps a partial result from passing as complete.
  if (rc != SQLITE_DONE)
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(backend->conn_));
  return out;
}

}  // namespace tuvo::store
