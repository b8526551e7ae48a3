// The schema as both databases have it after the migrations: the same columns hold the same
// values, whichever dialect's variant of a migration ran.
#include <gtest/gtest.h>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

TEST(Schema, AttachmentSizesHoldFilesOfMoreThanTwoGibibytes) {
  TestServer server;
  HttpClient ada(server.origin());
  const std::string owner = ada.register_user("ada@example.com")["id"];
  const std::string task = ada.post("/tasks", {{"title", "Film night"}}).json["id"];
  server.sql(
      "INSERT INTO task_attachments (id, task_id, owner_id, file_name, mime_type, size_bytes,"
      " storage_key, created_at) VALUES ('a1', '" +
      task + "', '" + owner +
      "', 'film.mkv', 'video/x-matroska', 5368709120, 'k1', '2026-01-01T00:00:00.000Z')");
  EXPECT_EQ(server.query("SELECT size_bytes FROM task_attachments"),
            (std::vector<std::vector<std::string>>{{"5368709120"}}));
  EXPECT_EQ(ada.get("/tasks/" + task).json["attachmentCount"], 1);
}

TEST(Schema, EveryMigrationIsRecordedOnce) {
  TestServer server;
  const auto rows =
      server.query("SELECT COUNT(*), COUNT(DISTINCT version), MAX(version) FROM schema_migrations");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], rows[0][1]);
  EXPECT_GE(std::stoi(rows[0][2]), 17);
}

}  // namespace
}  // namespace tuvo::test
