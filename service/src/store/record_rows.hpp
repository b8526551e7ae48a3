#pragma once
// Rows of a described record (records/describe.hpp) through SOCI: the column lists of SELECT,
// INSERT, UPDATE and upsert statements, and the buffers that read and bind a row's fields. The
// statements are built from the description, never from input; values are always bound.
//
//   Query q;
//   q << "SELECT " << select_list(status_description(), "s") << " FROM statuses s WHERE ...";
//   auto rows = read_rows(sql, status_description(), q);
//   insert_row(sql, status_description(), "statuses", row);
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <soci/soci.h>

#include "records/describe.hpp"
#include "store/query.hpp"

namespace tuvo::store {

namespace row_detail {

// Whether a read takes a record's computed fields (counts, joined values) or leaves them out (they
// keep their defaults), for reads that only need the row itself.
enum class Computed { Read, Skip };

template <class Row>
bool selected(const records::Field<Row>& f, Computed computed = Computed::Read) {
  if (f.stored == records::Stored::Computed) return computed == Computed::Read;
  return f.stored != records::Stored::None;
}
template <class Row>
bool inserted(const records::Field<Row>& f) {
  return f.stored == records::Stored::Column || f.stored == records::Stored::Key ||
         f.stored == records::Stored::Created;
}

// One field's value on its way to or from the database.
struct Buffer {
  std::string text;
  long long integer = 0;
  int small = 0;
  double real = 0;
  soci::indicator ind = soci::i_null;
};

// A boolean kept as one of two words is bound as text.
template <class Row>
bool as_word(const records::Field<Row>& f) {
  return !f.true_word.empty();
}

template <class T>
constexpr bool is_text =
    std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>;
template <class T>
constexpr bool is_small = std::is_same_v<T, int> || std::is_same_v<T, bool>;
template <class T>
constexpr bool is_integer =
    std::is_same_v<T, long long> || std::is_same_v<T, std::optional<long long>>;

template <class Row, class T>
void bind_into(soci::statement& st, Buffer& b, const records::Slot<Row, T>&,
               const records::Field<Row>& f) {
  if (as_word(f)) {
    st.exchange(soci::into(b.text, b.ind));
  } else if constexpr (is_text<T>) {
    st.exchange(soci::into(b.text, b.ind));
  } else if constexpr (is_small<T>) {
    st.exchange(soci::into(b.small, b.ind));
  } else if constexpr (is_integer<T>) {
    st.exchange(soci::into(b.integer, b.ind));
  } else {
    st.exchange(soci::into(b.real, b.ind));
  }
}

template <class Row, class T>
void take(Buffer& b, const records::Slot<Row, T>& slot, Row& row, const records::Field<Row>& f) {
  T& value = slot.ref(row);
  const bool present = b.ind == soci::i_ok;
  if constexpr (std::is_same_v<T, bool>) {
    if (as_word(f)) {
      value = present && b.text == f.true_word;
      return;
    }
  }
  if constexpr (std::is_same_v<T, std::string>) {
    if (present) {
      value = std::move(b.text);
    } else {
      value.clear();
    }
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    if (present) {
      value = std::move(b.text);
    } else {
      value.reset();
    }
  } else if constexpr (std::is_same_v<T, int>) {
    value = present ? b.small : 0;
  } else if constexpr (std::is_same_v<T, bool>) {
    value = present && b.small != 0;
  } else if constexpr (std::is_same_v<T, long long>) {
    value = present ? b.integer : 0;
  } else if constexpr (std::is_same_v<T, std::optional<long long>>) {
    if (present) {
      value = b.integer;
    } else {
      value.reset();
    }
  } else {
    value = present ? b.real : 0;
  }
}

template <class Row, class T>
void fill(Buffer& b, const records::Slot<Row, T>& slot, const Row& row,
          const records::Field<Row>& f) {
  const T& value = slot.get(row);
  b.ind = soci::i_ok;
  if constexpr (std::is_same_v<T, bool>) {
    if (as_word(f)) {
      b.text = value ? f.true_word : f.false_word;
      return;
    }
  }
  if constexpr (std::is_same_v<T, std::string>) {
    b.text = value;
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    b.text = value.value_or(std::string());
    if (!value) b.ind = soci::i_null;
  } else if constexpr (std::is_same_v<T, bool>) {
    b.small = value ? 1 : 0;
  } else if constexpr (std::is_same_v<T, int>) {
    b.small = value;
  } else if constexpr (std::is_same_v<T, long long>) {
    b.integer = value;
  } else if constexpr (std::is_same_v<T, std::optional<long long>>) {
    b.integer = value.value_or(0);
    if (!value) b.ind = soci::i_null;
  } else {
    b.real = value;
  }
}

template <class Row, class T>
void bind_use(soci::statement& st, Buffer& b, const records::Slot<Row, T>&,
              const records::Field<Row>& f) {
  const std::string name(f.column);
  if (as_word(f)) {
    st.exchange(soci::use(b.text, b.ind, name));
  } else if constexpr (is_text<T>) {
    st.exchange(soci::use(b.text, b.ind, name));
  } else if constexpr (is_small<T>) {
    st.exchange(soci::use(b.small, b.ind, name));
  } else if constexpr (is_integer<T>) {
    st.exchange(soci::use(b.integer, b.ind, name));
  } else {
    st.exchange(soci::use(b.real, b.ind, name));
  }
}

}  // namespace row_detail

using row_detail::Computed;

// "a.col, …, expression AS col": every selected column of the record, in description order. With
// an empty alias the columns are bare ("col"), which SQLite resolves faster; that needs a FROM of
// one table (expressions may still name its alias).
template <class Row>
std::string select_list(const records::Record<Row>& record, std::string_view alias,
                        Computed computed = Computed::Read) {
  std::string out;
  for (const auto& f : record.fields) {
    if (!row_detail::selected(f, computed)) continue;
    if (!out.empty()) out += ", ";
    if (f.stored == records::Stored::Computed) {
      out.append(f.expression).append(" AS ").append(f.column);
    } else {
      if (!alias.empty()) out.append(alias).append(".");
      out.append(f.column);
    }
  }
  return out;
}

// Reads rows of a statement whose columns are select_list()'s: bind once, then take() per row.
template <class Row>
class RowReader {
 public:
  explicit RowReader(const records::Record<Row>& record, Computed computed = Computed::Read)
      : record_(record) {
    for (const auto& f : record_.fields) {
      if (row_detail::selected(f, computed)) fields_.push_back(&f);
    }
    buffers_.resize(fields_.size());
  }

  void bind(soci::statement& st) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      std::visit(
          [&](const auto& slot) { row_detail::bind_into(st, buffers_[i], slot, *fields_[i]); },
          fields_[i]->access);
    }
  }

  // Moves the fetched values into `row`; the next fetch writes the buffers again.
  void take(Row& row) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      std::visit([&](const auto& slot) { row_detail::take(buffers_[i], slot, row, *fields_[i]); },
                 fields_[i]->access);
    }
  }

 private:
  const records::Record<Row>& record_;
  std::vector<const records::Field<Row>*> fields_;
  std::vector<row_detail::Buffer> buffers_;  // sized once: the statement holds their addresses
};

namespace row_detail {

// Runs `text`, binding the fields `bound` picks (in description order) by their column names.
template <class Row, class Pick>
void execute(soci::session& sql, const records::Record<Row>& record, const std::string& text,
             const Row& row, Pick bound) {
  std::vector<Buffer> buffers(record.fields.size());  // sized once: the statement holds them
  soci::statement st(sql);
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const auto& f = record.fields[i];
    if (!bound(f)) continue;
    std::visit(
        [&](const auto& slot) {
          fill(buffers[i], slot, row, f);
          bind_use(st, buffers[i], slot, f);
        },
        f.access);
  }
  st.alloc();
  st.prepare(text);
  st.define_and_bind();
  st.execute(true);
}

template <class Row>
std::string insert_text(const records::Record<Row>& record, std::string_view table) {
  std::string columns, values;
  for (const auto& f : record.fields) {
    if (!inserted(f)) continue;
    if (!columns.empty()) {
      columns += ", ";
      values += ", ";
    }
    columns.append(f.column);
    values.append(":").append(f.column);
  }
  return "INSERT INTO " + std::string(table) + " (" + columns + ") VALUES (" + values + ")";
}

// "a = :a, b = :b" over the fields of one kind, joined by `separator`.
template <class Row>
std::string assignments(const records::Record<Row>& record, records::Stored stored,
                        std::string_view separator, std::string_view value_prefix = ":") {
  std::string out;
  for (const auto& f : record.fields) {
    if (f.stored != stored) continue;
    if (!out.empty()) out += separator;
    out.append(f.column).append(" = ").append(value_prefix).append(f.column);
  }
  return out;
}

}  // namespace row_detail

// Runs `query` (whose columns are select_list()'s, with the same `computed`) and reads every row.
template <class Row>
std::vector<Row> read_rows(soci::session& sql, const records::Record<Row>& record, Query& query,
                           Computed computed = Computed::Read) {
  std::vector<Row> out;
  RowReader<Row> reader(record, computed);
  soci::statement st(sql);
  reader.bind(st);
  if (run(st, query)) {
    do {
      reader.take(out.emplace_back());
    } while (st.fetch());
  }
  return out;
}

// Inserts the row (every stored column but the computed ones).
template <class Row>
void insert_row(soci::session& sql, const records::Record<Row>& record, std::string_view table,
                const Row& row) {
  row_detail::execute(sql, record, row_detail::insert_text(record, table), row,
                      [](const auto& f) { return row_detail::inserted(f); });
}

// Writes every `Stored::Column` field of the row identified by its `Stored::Key` fields.
template <class Row>
void update_row(soci::session& sql, const records::Record<Row>& record, std::string_view table,
                const Row& row) {
  using records::Stored;
  const std::string text = "UPDATE " + std::string(table) + " SET " +
                           row_detail::assignments(record, Stored::Column, ", ") + " WHERE " +
                           row_detail::assignments(record, Stored::Key, " AND ");
  row_detail::execute(sql, record, text, row, [](const auto& f) {
    return f.stored == Stored::Column || f.stored == Stored::Key;
  });
}

// Inserts the row, or, when a row with the same `Stored::Key` columns exists, writes its
// `Stored::Column` fields there ("INSERT … ON CONFLICT (keys) DO UPDATE").
template <class Row>
void upsert_row(soci::session& sql, const records::Record<Row>& record, std::string_view table,
                const Row& row) {
  using records::Stored;
  std::string keys;
  for (const auto& f : record.fields) {
    if (f.stored != Stored::Key) continue;
    if (!keys.empty()) keys += ", ";
    keys.append(f.column);
  }
  const std::string text = row_detail::insert_text(record, table) + " ON CONFLICT (" + keys +
                           ") DO UPDATE SET " +
                           row_detail::assignments(record, Stored::Column, ", ", "excluded.");
  row_detail::execute(sql, record, text, row,
                      [](const auto& f) { return row_detail::inserted(f); });
}

}  // namespace tuvo::store
