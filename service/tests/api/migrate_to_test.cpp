// `tuvo-server migrate-to URL`: a service's SQLite file copied into PostgreSQL, every table row for
// row, and the service then answering the same on PostgreSQL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A SQLite service in its own folder, whatever database the other tests run on.
struct SqliteService {
  // The database path has to be known before the server that uses it is built, so the first
  // TestServer is created with start = false and supplies a data directory, and the second runs on
  // source.db inside it.
  SqliteService() {
    TestServerOptions options;
    options.start = false;
    folder = std::make_unique<TestServer>(options);
    path = (folder->data_dir() / "source.db").string();
    TestServerOptions on_file;
    on_file.database = path;
    server = std::make_unique<TestServer>(on_file);
  }
  // Members are destroyed in reverse order, so keeping this before server means the server using
  // the file goes before the owner of the folder around it.
  std::unique_ptr<TestServer> folder;  // lends its temporary folder
  std::string path;
  std::unique_ptr<TestServer> server;
};

// Ties a PostgreSQL schema to a scope, so each test copies into a schema of its own within the
// shared database at base.
struct PostgresSchema {
  // Members are initialised in the order they are declared, not the order written here. url is
  // built from name, so name must stay declared above url.
  explicit PostgresSchema(const std::string& base)
      : base(base), name(create_postgres_schema(base)), url(postgres_schema_url(base, name)) {}
  // Runs on every exit from a test, including the early return of a failed ASSERT. A server using
  // the schema must be declared after this object, as moved is below, so that it is destroyed
  // first.
  ~PostgresSchema() { drop_postgres_schema(base, name); }
  std::string base;
  std::string name;
  std::string url;
};

// Equal text passes at once. Otherwise both values must be numbers from start to end and give the
// same double, so "0.5" matches "5e-1". The empty checks matter because strtod reads "" as 0 with
// nothing left over, which would let "" match "0".
bool same_value(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Reals are written differently by the two databases; they must be the same double.
  char* end_a = nullptr;
  // strtod leaves these at the first character it could not use. "12abc" stops at 'a' rather than
  // at the terminator, so it does not pass for 12.
  char* end_b = nullptr;
  const double x = std::strtod(a.c_str(), &end_a);
  const double y = std::strtod(b.c_str(), &end_b);
  return !a.empty() && !b.empty() && *end_a == '\0' && *end_b == '\0' && x == y;
}

// Every row of every table of the SQLite file and the PostgreSQL schema, compared in key order.
void expect_same_rows(const std::string& sqlite_path, const std::string& postgres_url,
                      std::map<std::string, std::size_t>& counts) {
  // The search index is not copied: the target's triggers make it (compared by its answers).
  const auto tables = query_database(
      sqlite_path,
      "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table'"
      " AND name NOT LIKE 'sqlite%' AND name NOT IN ('schema_migrations', 'search_documents')"
      " ORDER BY name");
  // Without a lower bound, a query that found no tables would skip the loop and pass. An ASSERT
  // here returns from this helper alone; the caller notices because the counts it then looks up
  // are missing and read as 0.
  ASSERT_GE(tables.size(), 15u);
  for (const auto& table_row : tables) {
    const auto& table = table_row[0];
    const auto columns = query_database(
        sqlite_path, "SELECT name, type, pk FROM pragma_table_info('" + table + "') ORDER BY cid");
    std::string plain;
    std::string exact;  // reals with every digit
    std::map<int, std::string> key;
    for (const auto& c : columns) {
      // Both select lists are built in cid order, so index c below means the same column in from,
      // to and columns. Seventeen significant digits identify a double exactly, and the '!' flag
      // lifts SQLite's usual limit of 16; with fewer, a position such as 1/7 could read back as a
      // different double.
      plain += (plain.empty() ? "" : ", ") + c[0];
      exact += (exact.empty() ? "" : ", ") +
               (c[1] == "DOUBLE PRECISION" ? "printf('%!.17g', " + c[0] + ")" : c[0]);
      if (c[2] != "0") key[std::stoi(c[2])] = c[0];
    }
    std::string order;
    for (const auto& [n, column] : key) order += (order.empty() ? "" : ", ") + column;
    // A table with no primary key is sorted by all its columns, which still pairs its rows: those
    // that tie are identical.
    if (order.empty()) order = plain;
    // Rows are paired by index, so both databases must sort the key columns alike; a different
    // collation would show up here as changed values.
    const Rows from =
        query_database(sqlite_path, "SELECT " + exact + " FROM " + table + " ORDER BY " + order);
    const Rows to =
        query_database(postgres_url, "SELECT " + plain + " FROM " + table + " ORDER BY " + order);
    // Stored before the assertion, so the caller has the target's count even when the sizes
    // differ.
    counts[table] = to.size();
    // Must hold before the loop, which uses from's indexes on to.
    ASSERT_EQ(from.size(), to.size()) << table;
    for (std::size_t r = 0; r < from.size(); ++r) {
      ASSERT_EQ(from[r].size(), to[r].size()) << table;
      for (std::size_t c = 0; c < from[r].size(); ++c) {
        ASSERT_TRUE(same_value(from[r][c], to[r][c]))
            << table << " row " << r << " column " << columns[c][0] << ": " << from[r][c]
            << " became " << to[r][c];
      }
    }
  }
}

class MigrateTo : public ::testing::Test {
 protected:
  void SetUp() override {
    base = test_postgres_url();
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the tests can
    // dereference base without checking it.
    if (!base) GTEST_SKIP() << "copies into PostgreSQL";
  }
  std::optional<std::string> base;
};

TEST_F(MigrateTo, AnAccountWithTenThousandTasksIsCopiedRowForRow) {
  SqliteService source;
  HttpClient ada(source.server->origin());
  const std::string owner = ada.register_user("ada@example.com")["id"];
  ASSERT_EQ(ada.put("/preferences/tasklist:settings", {{"value", {{"dense", true}}}}).status, 200);
  const std::string folder = ada.post("/lists", {{"name", "Work"}, {"isFolder", true}}).json["id"];
  std::vector<std::string> lists;
  for (const auto* name : {"Projects", "Errands"}) {
    lists.push_back(ada.post("/lists", {{"name", name}, {"parentListId", folder}}).json["id"]);
  }
  // The bulk insert below spreads tasks by i % 3: remainder 0 goes to Projects, 1 to Errands and 2
  // to this list.
  lists.push_back(ada.get("/lists/tree").json[0]["id"]);  // the Inbox
  ASSERT_EQ(ada.post("/statuses", {{"name", "Waiting"}, {"listId", lists[0]}}).status, 201);
  ASSERT_EQ(ada.post("/tasks", {{"title", "Through the API"},
                                {"listId", lists[0]},
                                {"contextTags", {"Home", "Deep work"}}})
                .status,
            201);
  // 9,999 more in SQL: subtask chains thousands deep, fractional positions, text with quotes,
  // line breaks and accents, empty and NULL values, labels.
  source.server->sql(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9999)"
      " INSERT INTO tasks (id, owner_id, list_id, parent_task_id, title, description, priority,"
      " position, due_at, completed_at, context_tags, effort, is_next_action, created_at,"
      " updated_at) SELECT 'bulk-' || i, '" +
      owner + "', CASE i % 3 WHEN 0 THEN '" + lists[0] + "' WHEN 1 THEN '" + lists[1] + "' ELSE '" +
      lists[2] +
      "' END, CASE WHEN i % 5 = 0 AND i > 5 THEN 'bulk-' || (i - 5) END,"
      " 'Task ' || i || ' — ünïcødé ''quoted''',"
      " CASE WHEN i % 7 = 0 THEN '' ELSE 'line one' || char(10) || 'line two' END, i % 4,"
      " i / 7.0, CASE WHEN i % 2 = 0 THEN '2026-03-' || printf('%02d', 1 + i % 28) ||"
      " 'T09:30:00.000Z' END, CASE WHEN i % 9 = 0 THEN '2026-02-01T10:00:00.000Z' END,"
      " '[\"@home\"]', CASE WHEN i % 3 = 0 THEN i END, CASE WHEN i % 11 = 0 THEN 1 ELSE 0 END,"
      " '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.' || printf('%03d', i % 1000) || 'Z'"
      " FROM n;"
      " INSERT INTO task_labels (task_id, owner_id, label, label_key) SELECT id, owner_id,"
      " 'Label ' || (CAST(substr(id, 6) AS INTEGER) % 5), 'label ' || (CAST(substr(id, 6) AS"
      " INTEGER) % 5) FROM tasks WHERE id LIKE 'bulk-%' AND CAST(substr(id, 6) AS INTEGER) % 4 = "
      "0");
  std::vector<nlohmann::json> trees;
  for (const auto& list : lists) trees.push_back(ada.get("/tasks/tree?listId=" + list).json);
  const auto list_tree = ada.get("/lists/tree").json;
  // "unic" matches the accented word in the bulk titles, so accents are folded, and 9998 narrows
  // the result to one task.
  const auto searched = ada.get("/search/results?q=unic%20quoted%209998").json;
  ASSERT_EQ(searched["tasks"].size(), 1u) << searched;
  // The service is stopped before its file is copied, so no write can land between the answers
  // saved above and the copy.
  ASSERT_EQ(source.server->stop(), 0);

  const PostgresSchema target(*base);
  const auto copy = run_server_command({"migrate-to", target.url, "--database", source.path});
  ASSERT_EQ(copy.exit_code, 0) << copy.output;
  EXPECT_NE(copy.output.find("every table's row count matches"), std::string::npos) << copy.output;

  std::map<std::string, std::size_t> counts;
  expect_same_rows(source.path, target.url, counts);
  EXPECT_EQ(counts["tasks"], 10000u);
  // Two labels come from the task made through the API. The bulk insert labels every i divisible
  // by 4, and 9996 / 4 = 2499.
  EXPECT_EQ(counts["task_labels"], 2u + 2499u);
  EXPECT_EQ(counts["users"], 1u);
  // The folder Work, the lists Projects and Errands inside it, and the Inbox.
  EXPECT_EQ(counts["lists"], 4u);
  EXPECT_EQ(counts["sessions"], 1u);

  // The service on PostgreSQL answers as it did on the file, and Ada is still signed in.
  TestServerOptions on_target;
  on_target.database = target.url;
  TestServer moved(on_target);
  HttpClient same_ada(moved.origin());
  // Nobody signs in on the new server: the old session is reused, which works because its row was
  // copied with the rest.
  same_ada.session = ada.session;
  EXPECT_EQ(same_ada.get("/lists/tree").json, list_tree);
  for (std::size_t i = 0; i < lists.size(); ++i) {
    EXPECT_EQ(same_ada.get("/tasks/tree?listId=" + lists[i]).json, trees[i]) << lists[i];
  }
  // expect_same_rows leaves this table out, so its size is checked here and its content by the
  // search that follows.
  EXPECT_EQ(query_database(target.url, "SELECT COUNT(*) FROM search_documents"), (Rows{{"10004"}}))
      << "10,000 tasks and 4 lists";
  EXPECT_EQ(same_ada.get("/search/results?q=unic%20quoted%209998").json, searched)
      << "the copy finds what the file found";
}

TEST_F(MigrateTo, ATargetThatHoldsDataIsRefusedAndLeftAsItWas) {
  SqliteService source;
  HttpClient(source.server->origin()).register_user("ada@example.com");
  ASSERT_EQ(source.server->stop(), 0);
  const PostgresSchema target(*base);
  // This copy has to succeed, since its rows are what make the target non-empty for the second
  // run.
  ASSERT_EQ(run_server_command({"migrate-to", target.url, "--database", source.path}).exit_code, 0);

  const auto again = run_server_command({"migrate-to", target.url, "--database", source.path});
  EXPECT_NE(again.exit_code, 0);
  EXPECT_NE(again.output.find("already holds rows"), std::string::npos) << again.output;
  // One user means the refused run neither added a second copy nor cleared the first.
  EXPECT_EQ(query_database(target.url, "SELECT COUNT(*) FROM users"), (Rows{{"1"}}));
}

TEST_F(MigrateTo, AMissingSourceFileIsRefused) {
  const PostgresSchema target(*base);
  const auto copy =
      run_server_command({"migrate-to", target.url, "--database", "/nonexistent/tuvo.db"});
  EXPECT_NE(copy.exit_code, 0);
  EXPECT_NE(copy.output.find("no SQLite database"), std::string::npos) << copy.output;
  // Looks at the schema's tables rather than their rows, so it also shows that the refusal came
  // before any table was set up.
  EXPECT_EQ(query_database(target.url,
                           "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '" +
                               target.name + "'"),
            (Rows{{"0"}}))
      << "nothing was created in the target";
}

}  // namespace
}  // namespace tuvo::test
