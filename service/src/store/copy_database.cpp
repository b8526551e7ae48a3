/*
 * Moves the rows of a SQLite database into an empty target, table by table, inside a read
 * transaction on the source and a write transaction on the target. The source's table descriptions
 * drive everything: they give the copy order, the SELECT for each table and the column list of its
 * INSERT. Rows travel as optional text and are inserted in batches. Versions and emptiness are
 * checked before the first insert, and counts after each table; any exception rolls the target
 * back.
 */
#include "store/copy_database.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "store/database.hpp"
#include "store/sqlite/sqlite_tables.hpp"

namespace tuvo::store {

namespace {

constexpr std::size_t kBatch = 500;  // rows per INSERT statement run

// Tables whose rows the target's own triggers write as the other tables are copied (the search
// index's documents): they are checked, not copied.
bool is_derived(const std::string& table) { return table == "search_documents"; }

// Doubles embedded quotes, so a"b becomes "a""b" and stays one identifier.
std::string quoted(const std::string& name) {
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Parents before the tables that refer to them.
std::vector<SqliteTable> in_dependency_order(std::vector<SqliteTable> tables) {
  std::vector<SqliteTable> ordered;
  std::set<std::string> placed;
  while (!tables.empty()) {
    // A table is ready when each parent is either placed or not among the tables still waiting,
    // which covers parents left out of the copy. A table naming itself in `parents` would never be
    // ready; such links belong in self_reference.
    const auto ready = std::find_if(tables.begin(), tables.end(), [&](const SqliteTable& t) {
      return std::all_of(t.parents.begin(), t.parents.end(), [&](const std::string& parent) {
        return placed.count(parent) > 0 ||
               std::none_of(tables.begin(), tables.end(),
                            [&](const SqliteTable& other) { return other.name == parent; });
      });
    });
    // Tables remain but each waits for another, so no order exists.
    if (ready == tables.end()) {
      throw std::runtime_error("the tables' foreign keys form a cycle at " + tables.front().name);
    }
    // The name is recorded before the move, which may leave it empty.
    placed.insert(ready->name);
    ordered.push_back(std::move(*ready));
    tables.erase(ready);
  }
  return ordered;
}

// The source's rows of one table, rows referring to their own table after the rows they name.
std::string select_rows(const SqliteTable& t) {
  std::string columns;
  for (const auto& c : t.columns) columns += (columns.empty() ? "" : ", ") + ("t." + quoted(c));
  const std::string table = quoted(t.name);
  if (!t.self_reference) return "SELECT " + columns + " FROM " + table + " t";
  // Rows with a NULL reference get depth 0 and each referring row one more than the row it names:
  // with b naming a and c naming b, the order is a (0), b (1), c (2). Rows in a reference loop are
  // never reached and so are left out, which the count check after the copy then reports.
  const auto child = quoted(t.self_reference->first);
  const auto key = quoted(t.self_reference->second);
  return "WITH RECURSIVE depth(k, d) AS (SELECT " + key + ", 0 FROM " + table + " WHERE " + child +
         " IS NULL UNION ALL SELECT c." + key + ", depth.d + 1 FROM " + table +
         " c JOIN depth ON c." + child + " = depth.k) SELECT " + columns + " FROM " + table +
         " t JOIN depth ON t." + key + " = depth.k ORDER BY depth.d";
}

long long count_rows(soci::session& sql, const std::string& table) {
  long long n = 0;
  sql << "SELECT COUNT(*) FROM " + quoted(table), soci::into(n);
  return n;
}

// Sorted, so that two databases' lists can be compared with a plain !=.
std::vector<int> versions(soci::session& sql) {
  std::vector<int> out;
  soci::rowset<int> rows =
      (sql.prepare << "SELECT version FROM schema_migrations ORDER BY version");
  for (const int v : rows) out.push_back(v);
  return out;
}

// Collects rows column by column, as SOCI's bulk binding wants: values_[i] and nulls_[i] belong to
// column i and must stay equally long. add() flushes by itself at kBatch rows, but the destructor
// does not, so the caller must flush at the end. For 1200 rows, add() sends 500 twice and the last
// flush() sends 200.
class BatchInsert {
 public:
  BatchInsert(soci::session& sql, const SqliteTable& t)
      : sql_(sql), values_(t.columns.size()), nulls_(t.columns.size()) {
    std::string columns;
    std::string placeholders;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
      columns += (i ? ", " : "") + quoted(t.columns[i]);
      placeholders += (i ? ", :c" : ":c") + std::to_string(i);
    }
    text_ = "INSERT INTO " + quoted(t.name) + " (" + columns + ") VALUES (" + placeholders + ")";
  }

  void add(const TextRow& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // A NULL still needs an entry to keep the columns aligned; the indicator marks it, so the
      // empty text is not stored.
      values_[i].push_back(row[i].value_or(""));
      nulls_[i].push_back(row[i] ? soci::i_ok : soci::i_null);
    }
    if (values_.front().size() >= kBatch) flush();
  }

  void flush() {
    // SOCI refuses empty vectors in a bulk bind. This happens for a table without rows, or when
    // the row count is an exact multiple of kBatch.
    if (values_.empty() || values_.front().empty()) return;
    soci::statement st(sql_);
    for (std::size_t i = 0; i < values_.size(); ++i) {
      st.exchange(soci::use(values_[i], nulls_[i], "c" + std::to_string(i)));
    }
    // SOCI's manual sequence: the exchanges come first, then alloc, prepare, bind and execute.
    st.alloc();
    st.prepare(text_);
    st.define_and_bind();
    st.execute(true);
    // Only the inner vectors are emptied; the outer ones keep one entry per column for the next
    // batch.
    for (auto& v : values_) v.clear();
    for (auto& n : nulls_) n.clear();
  }

 private:
  soci::session& sql_;
  std::string text_;
  std::vector<std::vector<std::string>> values_;
  std::vector<std::vector<soci::indicator>> nulls_;
};

}  // namespace

std::vector<CopiedTable> copy_database(Database& from, Database& to,
                                       const std::function<void(const CopiedTable&)>& progress) {
  if (from.dialect() != Dialect::Sqlite) {
    throw std::runtime_error("the database to copy from must be a SQLite file");
  }
  return from.read([&](soci::session& source) {
    // One snapshot of the source for the whole copy.
    source << "BEGIN";
    // Ends the read transaction on every way out. The destructor swallows errors because throwing
    // from it would terminate the program.
    struct EndRead {
      soci::session& sql;
      ~EndRead() {
        try {
          sql << "ROLLBACK";
        } catch (...) {
        }
      }
    } end_read{source};

    auto tables = sqlite_tables(source);
    std::vector<std::string> derived;
    for (const auto& t : tables) {
      if (is_derived(t.name)) derived.push_back(t.name);
    }
    // The target has its own migration rows, which would fail the emptiness check; they are
    // compared as versions instead.
    std::erase_if(tables, [](const SqliteTable& t) {
      return t.name == "schema_migrations" || is_derived(t.name);
    });
    tables = in_dependency_order(std::move(tables));

    return to.write([&](soci::session& target) {
      if (versions(source) != versions(target)) {
        throw std::runtime_error(
            "the two databases are at different schema versions; start the service once on the "
            "SQLite file to bring it up to date");
      }
      // All tables are checked before any is filled, so a refusal comes before copying starts.
      for (const auto& t : tables) {
        if (count_rows(target, t.name) > 0) {
          throw std::runtime_error("the target database already holds rows in " + t.name +
                                   "; copy into an empty database");
        }
      }
      std::vector<CopiedTable> copied;
      for (const auto& t : tables) {
        BatchInsert insert(target, t);
        try {
          each_sqlite_row(source, select_rows(t), [&](const TextRow& row) { insert.add(row); });
          insert.flush();
        } catch (const std::exception& e) {
          throw std::runtime_error("copying " + t.name + " failed: " + e.what());
        }
        const auto expected = count_rows(source, t.name);
        const auto got = count_rows(target, t.name);
        if (got != expected) {
          throw std::runtime_error(t.name + ": " + std::to_string(expected) +
                                   " rows in the source, " + std::to_string(got) + " copied");
        }
        copied.push_back({t.name, got});
        // Called before the commit, so a table reported here can still be rolled back by a later
        // failure, or by an exception from `progress` itself.
        if (progress) progress(copied.back());
      }
      // Checked last, since triggers on any of the copied tables may add rows here.
      for (const auto& table : derived) {
        const auto expected = count_rows(source, table);
        const auto got = count_rows(target, table);
        if (got != expected) {
          throw std::runtime_error(table + ": " + std::to_string(expected) +
                                   " rows in the source, " + std::to_string(got) + " made");
        }
        copied.push_back({table, got});
        if (progress) progress(copied.back());
      }
      return copied;
    });
  });
}

}  // namespace tuvo::store
