/*
 * Runs an assembled Query directly on the sqlite3 handle beneath a SOCI session and turns each
 * result row into a TaskRead. The Query's values are bound by name to a Statement, which is then
 * stepped to the end. Columns are read by number, so the select list and the numbers used here
 * must change together. A session on another backend gets nullopt, while SQLite errors throw.
 */
#include "store/sqlite/task_rows_sqlite.hpp"

// SOCI declares the SQLite API inside namespace sqlite_api; do not include <sqlite3.h> directly.
#include <soci/sqlite3/soci-sqlite3.h>

#include <stdexcept>
#include <string>

namespace tuvo::store {

namespace {

using namespace sqlite_api;

// Owns a prepared statement.
class Statement {
 public:
  // When preparing fails SQLite leaves st_ null, so nothing leaks although the destructor does not
  // run after this throw.
  Statement(sqlite3* db, const std::string& text) : db_(db) {
    if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &st_, nullptr) !=
        SQLITE_OK) {
      throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(st_); }
  // A copy would finalize the same handle twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return st_; }

  // SQLite keeps the colon as part of the name, so p0 is looked up as :p0. Indexes start at 1,
  // which leaves 0 to mean not found.
  int index(const std::string& name) const {
    const int i = sqlite3_bind_parameter_index(st_, (":" + name).c_str());
    if (i == 0) throw std::logic_error("sqlite: no placeholder :" + name);
    return i;
  }
  void check(int rc) const {
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

// The text is requested before its length because that call may convert the value, and the byte
// count must describe the converted form. NULL becomes an empty string.
std::string text(sqlite3_stmt* st, int column) {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  if (data == nullptr) return {};
  return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
}

// The type is checked before text() because a conversion makes it unreliable. This also keeps NULL
// distinct from an empty string.
std::optional<std::string> nullable(sqlite3_stmt* st, int column) {
  if (sqlite3_column_type(st, column) == SQLITE_NULL) return std::nullopt;
  return text(st, column);
}

}  // namespace

std::optional<std::vector<TaskRead>> read_tasks_sqlite(soci::session& sql, const Query& query) {
  // This check is what makes the static_cast below valid.
  if (sql.get_backend_name() != "sqlite3") return std::nullopt;
  auto* backend = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
  Statement st(backend->conn_, query.sql());
  for (const auto& [name, value] : query.texts()) {
    // SQLITE_STATIC tells SQLite not to copy the text. That holds because the caller's query
    // outlives the local statement.
    st.check(sqlite3_bind_text(st.get(), st.index(name), value.data(),
                               static_cast<int>(value.size()), SQLITE_STATIC));
  }
  for (const auto& [name, value] : query.integers()) {
    st.check(sqlite3_bind_int64(st.get(), st.index(name), value));
  }
  for (const auto& [name, value] : query.reals()) {
    st.check(sqlite3_bind_double(st.get(), st.index(name), value));
  }

  std::vector<TaskRead> out;
  sqlite3_stmt* s = st.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    TaskRead read;
    TaskRow& t = read.task;
    // The columns of select_tasks(), in order.
    t.id = text(s, 0);
    t.owner_id = text(s, 1);
    t.list_id = nullable(s, 2);
    t.parent_task_id = nullable(s, 3);
    t.title = text(s, 4);
    t.description = text(s, 5);
    t.status_id = nullable(s, 6);
    t.priority = sqlite3_column_int(s, 7);
    t.position = sqlite3_column_double(s, 8);
    t.due_at = nullable(s, 9);
    t.start_at = nullable(s, 10);
    t.completed_at = nullable(s, 11);
    t.hide_until = nullable(s, 12);
    t.remind_at = nullable(s, 13);
    t.context_tags = text(s, 14);
    // SQLite reads a NULL integer as 0, so the type check keeps an unset effort apart from an
    // effort of 0.
    if (sqlite3_column_type(s, 15) != SQLITE_NULL) t.effort = sqlite3_column_int64(s, 15);
    t.is_next_action = sqlite3_column_int(s, 16) != 0;
    t.recurrence = nullable(s, 17);
    t.task_type = nullable(s, 18);
    t.best_time = nullable(s, 19);
    t.assignee_id = nullable(s, 20);
    t.created_at = text(s, 21);
    t.updated_at = text(s, 22);
    t.recurrence_origin = nullable(s, 23);
    t.next_occurrence_id = nullable(s, 24);
    t.status_before_completion = nullable(s, 25);
    // The last two columns belong to the surrounding TaskRead, not to the task itself.
    read.subtask_count = sqlite3_column_int(s, 26);
    read.parent_list_id = nullable(s, 27);
    out.push_back(std::move(read));
  }
  // The loop stops on any code other than a row, and only SQLITE_DONE means the result is
  // complete. Without this check a busy or I/O error would pass off a partial list as the whole.
  if (rc != SQLITE_DONE)
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(backend->conn_));
  return out;
}

}  // namespace tuvo::store
