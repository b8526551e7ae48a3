/*
 * Reads tasks straight through libpq instead of SOCI. positional() turns the query's named
 * placeholders into PostgreSQL's numbered ones, and read_tasks_postgres runs the result and fills
 * each task field by field. The record description pairs columns with members, and the column
 * overloads convert each cell according to the member's type.
 */
#include "store/postgres/task_rows_postgres.hpp"

#include <libpq-fe.h>

#include <charconv>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "records/descriptions.hpp"
#include "store/postgres/postgres_database.hpp"

namespace tuvo::store {

namespace {

bool identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The whole text must be consumed: "12" gives 12, while "12x", an empty text or a value out of
// range throws.
template <class Number>
Number number(const char* text, int length) {
  Number value{};
  const auto [end, error] = std::from_chars(text, text + length, value);
  if (error != std::errc() || end != text + length) {
    throw std::runtime_error("postgresql: unexpected number \"" + std::string(text, length) + "\"");
  }
  return value;
}

// Owns the result, so it is freed when a later check or conversion throws. Copying is disabled
// because two owners would clear it twice.
class Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* get() const { return result_; }

 private:
  PGresult* result_;
};

struct Cell {
  PGresult* result;
  int row;
  int column;
  bool null() const { return PQgetisnull(result, row, column) == 1; }
  const char* text() const { return PQgetvalue(result, row, column); }
  int length() const { return PQgetlength(result, row, column); }
};

// No null check is needed: libpq presents a null as an empty text of length 0, so it becomes "".
void column(const Cell& c, std::string& out) { out.assign(c.text(), c.length()); }
void column(const Cell& c, std::optional<std::string>& out) {
  if (c.null()) {
    out.reset();
  } else {
    out.emplace(c.text(), c.length());
  }
}
void column(const Cell& c, int& out) { out = c.null() ? 0 : number<int>(c.text(), c.length()); }
// Flags are read as integers: "0" and null are false, another integer is true, and a text such as
// "t" throws.
void column(const Cell& c, bool& out) {
  out = !c.null() && number<long long>(c.text(), c.length()) != 0;
}
void column(const Cell& c, long long& out) {
  out = c.null() ? 0 : number<long long>(c.text(), c.length());
}
void column(const Cell& c, std::optional<long long>& out) {
  if (c.null()) {
    out.reset();
  } else {
    out = number<long long>(c.text(), c.length());
  }
}
void column(const Cell& c, double& out) {
  out = c.null() ? 0.0 : number<double>(c.text(), c.length());
}

}  // namespace

// "a = :x AND b = ':y' AND c = :x::int" becomes "a = $1 AND b = ':y' AND c = $2::int". Each
// occurrence gets its own number and value, even for a repeated name.
PositionalQuery positional(const Query& query) {
  std::map<std::string, std::string, std::less<>> bound;
  for (const auto& [name, value] : query.texts()) bound.emplace(name, value);
  for (const auto& [name, value] : query.integers()) bound.emplace(name, std::to_string(value));
  for (const auto& [name, value] : query.reals()) {
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same number, whatever the locale.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    bound.emplace(name, std::string(buffer, end));
  }
  PositionalQuery out;
  const std::string& sql = query.sql();
  out.text.reserve(sql.size());
  for (std::size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    // Literals are copied untouched so a colon inside is not taken for a placeholder. 'it''s'
    // passes as two adjacent literals, with the same outcome.
    if (c == '\'') {  // a string literal, '' inside it included
      const auto close = sql.find('\'', i + 1);
      const auto end = close == std::string::npos ? sql.size() : close + 1;
      out.text.append(sql, i, end - i);
      // A cast is consumed as a pair; otherwise its second colon would start a placeholder named
      // after the type.
      i = end;
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      out.text += "::";
      i += 2;
    } else if (c == ':' && i + 1 < sql.size() && identifier_char(sql[i + 1])) {
      std::size_t end = i + 1;
      while (end < sql.size() && identifier_char(sql[end])) ++end;
      const std::string_view name(sql.data() + i + 1, end - i - 1);
      const auto it = bound.find(name);
      if (it == bound.end()) throw std::logic_error("no value bound for :" + std::string(name));
      out.values.push_back(it->second);
      out.text += "$" + std::to_string(out.values.size());
      i = end;
    } else {
      out.text += c;
      ++i;
    }
  }
  return out;
}

// nullopt means the session is not PostgreSQL and nothing was run; an empty vector means the query
// matched no task.
std::optional<std::vector<TaskRead>> read_tasks_postgres(soci::session& sql, const Query& query) {
  if (sql.get_backend_name() != "postgresql") return std::nullopt;
  PGconn* conn = postgres_connection(sql);
  const auto q = positional(query);
  std::vector<const char*> values;
  values.reserve(q.values.size());
  // These pointers refer to strings inside `q`, which must stay unchanged until the call returns.
  for (const auto& v : q.values) values.push_back(v.c_str());
  // The server infers the parameter types, and the final 0 asks for results as text, which the
  // column overloads parse.
  const Result result(PQexecParams(conn, q.text.c_str(), static_cast<int>(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0));
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
    throw std::runtime_error(std::string("postgresql: ") + PQresultErrorMessage(result.get()));
  }

  // The columns of select_tasks(): the task description's selected fields, in order.
  std::vector<const records::Field<TaskRead>*> fields;
  for (const auto& f : records::task_description().fields) {
    if (f.stored != records::Stored::None) fields.push_back(&f);
  }
  // Only the number of columns is checked, so the select list and the description must also agree
  // in order.
  if (PQnfields(result.get()) != static_cast<int>(fields.size())) {
    throw std::logic_error("postgresql: the task query answers an unexpected number of columns");
  }
  const int rows = PQntuples(result.get());
  std::vector<TaskRead> out(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    TaskRead& read = out[static_cast<std::size_t>(r)];
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Cell cell{result.get(), r, static_cast<int>(i)};
      // The visit picks the field's accessor, and the type of the member it refers to selects the
      // column overload.
      std::visit([&](const auto& slot) { column(cell, slot.ref(read)); }, fields[i]->access);
    }
  }
  return out;
}

}  // namespace tuvo::store
