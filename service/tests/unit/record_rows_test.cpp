// Records through their descriptions: a boolean kept as a word, upserts, map-shaped records and
// the schemas the API document publishes for them.
#include <gtest/gtest.h>

#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "records/record_schema.hpp"
#include "store/lists.hpp"
#include "store/preferences.hpp"
#include "store/record_rows.hpp"
#include "store/statuses.hpp"
#include "store/users.hpp"
#include "support/scratch_database.hpp"
#include "util/time.hpp"

namespace tuvo::store {
namespace {

// Gives each test a scratch database holding one user, who owns the rows the tests add. The
// members are constructed before the constructor's body runs, so the database is ready for the
// insert.
class RecordRowsTest : public ::testing::Test {
 protected:
  RecordRowsTest() {
    user.id = new_uuid();
    user.email = "rows@example.com";
    user.created_at = user.updated_at = now_instant();
    scratch.db().write([&](soci::session& sql) { insert_user(sql, user); });
  }
  testing::ScratchDatabase scratch;
  UserRow user;
};

// The flag is_folder has no column of its own: it is stored in kind as the word folder or list.
// Plain SQL reads the stored words, and lists_of_owner() shows that they turn back into the flag.
TEST_F(RecordRowsTest, AFolderIsKeptAsItsKindAndReadBackAsAFlag) {
  ListRow folder;
  folder.id = "f1";
  folder.owner_id = user.id;
  folder.name = "Work";
  folder.is_folder = true;
  folder.created_at = folder.updated_at = user.created_at;
  ListRow list = folder;
  list.id = "l1";
  list.is_folder = false;
  std::string kinds;
  std::vector<ListRow> read;
  scratch.db().write([&](soci::session& sql) {
    insert_list(sql, folder);
    insert_list(sql, list);
    // The inner query sorts by id so that f1 comes before l1 in the joined text.
    sql << "SELECT group_concat(kind, ',') FROM (SELECT kind FROM lists ORDER BY id)",
        soci::into(kinds);
    read = lists_of_owner(sql, user.id);
  });
  EXPECT_EQ(kinds, "folder,list");
  // Stops the test if a row is missing, since the indexing below would run past the end of the
  // vector.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].id, "f1");
  EXPECT_TRUE(read[0].is_folder);
  EXPECT_FALSE(read[1].is_folder);
}

// User and key together identify a preference. The second write of theme replaces both its value
// and its time, so three writes leave two rows.
TEST_F(RecordRowsTest, AnUpsertWritesTheValueOfAnExistingKey) {
  std::vector<PreferenceRow> rows;
  scratch.db().write([&](soci::session& sql) {
    put_preference(sql, {user.id, "theme", R"("dark")", "2026-01-01T00:00:00.000Z"});
    put_preference(sql, {user.id, "theme", R"("light")", "2026-01-02T00:00:00.000Z"});
    put_preference(sql, {user.id, "density", "1", "2026-01-02T00:00:00.000Z"});
    rows = list_preferences(sql, user.id);
  });
  ASSERT_EQ(rows.size(), 2u);
  // The rows come back sorted by key, which puts density first and theme second.
  EXPECT_EQ(rows[0].key, "density");
  EXPECT_EQ(rows[1].value_json, R"("light")");
  EXPECT_EQ(rows[1].updated_at, "2026-01-02T00:00:00.000Z");
}

// A status's task count is not stored but computed by a subquery within the select list.
// Computed::Skip leaves that subquery out for reads that have no use for the count.
TEST_F(RecordRowsTest, AReadCanLeaveTheComputedFieldsOut) {
  const auto& record = records::status_description();
  const auto select = [&](Computed computed) { return select_list(record, "s", computed); };
  EXPECT_NE(select(Computed::Read).find("COUNT(*)"), std::string::npos);
  EXPECT_EQ(select(Computed::Skip).find("COUNT(*)"), std::string::npos);
  // The fields are filled by position, so adding or moving a field in StatusRow means changing
  // this list too.
  StatusRow status{"s1",         user.id, std::nullopt, "Doing",         0,
                   std::nullopt, false,   std::nullopt, user.created_at, user.created_at};
  scratch.db().write([&](soci::session& sql) {
    insert_status(sql, status);
    // One task that points at s1, so the computed count below must be 1 although the row was
    // inserted with 0 tasks counted.
    sql << "INSERT INTO tasks (id, owner_id, title, status_id, created_at, updated_at)"
           " VALUES ('t1', :o, 'T', 's1', :c, :u)",
        soci::use(user.id), soci::use(user.created_at), soci::use(user.created_at);
  });
  const auto counted =
      scratch.db().read([&](soci::session& sql) { return statuses_of_owner(sql, user.id); });
  ASSERT_EQ(counted.size(), 1u);
  EXPECT_EQ(counted[0].task_count, 1);
  const auto infos =
      scratch.db().read([&](soci::session& sql) { return status_infos_of_owner(sql, user.id); });
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].name, "Doing");
}

// The rows become one JSON object, with each row's key naming its parsed value. Row b is dropped
// because its text does not parse, and it does not spoil the others. The text null is valid JSON,
// so c stays with a null value.
TEST(RecordJson, AMapRecordKeysEachValueAndLeavesOutUnreadableJson) {
  const std::vector<PreferenceRow> rows = {
      {"u", "a", R"({"n":[1,2]})", ""}, {"u", "b", "{not json", ""}, {"u", "c", "null", ""}};
  EXPECT_EQ(records::to_map(records::preference_description(), rows),
            nlohmann::json::parse(R"({"a":{"n":[1,2]},"c":null})"));
}

// The client learns whether a password is set but not its hash. The value changes from false to
// true with the hash, and the hash itself must appear under neither spelling of its name.
TEST(RecordJson, APresenceFieldIsSentAsWhetherTheValueIsThere) {
  UserRow user;
  user.id = "u1";
  EXPECT_EQ(records::to_json(records::user_description(), user)["hasPassword"], false);
  user.password_hash = "$argon2id$...";
  const auto json = records::to_json(records::user_description(), user);
  EXPECT_EQ(json["hasPassword"], true);
  EXPECT_FALSE(json.contains("passwordHash"));
  EXPECT_FALSE(json.contains("password_hash"));
}

TEST(RecordSchema, MapRecordsAndPresenceFieldsHaveTheShapeTheClientReads) {
  // A map record has no fixed property names, so its schema describes the values through
  // additionalProperties: any key is accepted, but the value must be one of the three modes.
  EXPECT_EQ(records::schema_of(records::view_mode_description()),
            nlohmann::json::parse(
                R"({"type":"object","additionalProperties":{"enum":["list","board","gantt"]}})"));
  const auto user = records::schema_of(records::user_description());
  EXPECT_EQ(user["properties"]["hasPassword"], nlohmann::json::parse(R"({"type":"boolean"})"));
  // The row has updated_at, but the field is not published, so the schema must not promise it.
  EXPECT_FALSE(user["properties"].contains("updatedAt"));
  // isNewUser must not be listed as required, or a client that validates answers would reject a
  // user sent without it.
  EXPECT_EQ(std::count(user["required"].begin(), user["required"].end(), "isNewUser"), 0);
}

}  // namespace
}  // namespace tuvo::store
