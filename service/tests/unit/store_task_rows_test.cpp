// Task rows read through SQLite's C API match the portable (SOCI) read, field for field.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "store/database.hpp"
#include "store/migrations.hpp"
#include "store/tasks.hpp"
#include "store/users.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::store {
namespace {

namespace fs = std::filesystem;

// Compares field by field, so a field added to TaskRow or TaskRead is checked only once it is
// added here too. The last three values sit outside the task row itself: the two counts and the
// parent's list.
bool same(const TaskRead& a, const TaskRead& b) {
  const TaskRow& x = a.task;
  const TaskRow& y = b.task;
  return x.id == y.id && x.owner_id == y.owner_id && x.list_id == y.list_id &&
         x.parent_task_id == y.parent_task_id && x.title == y.title &&
         x.description == y.description && x.status_id == y.status_id && x.priority == y.priority &&
         x.position == y.position && x.due_at == y.due_at && x.start_at == y.start_at &&
         x.completed_at == y.completed_at && x.hide_until == y.hide_until &&
         x.remind_at == y.remind_at && x.context_tags == y.context_tags && x.effort == y.effort &&
         x.is_next_action == y.is_next_action && x.recurrence == y.recurrence &&
         x.task_type == y.task_type && x.best_time == y.best_time &&
         x.assignee_id == y.assignee_id && x.created_at == y.created_at &&
         x.updated_at == y.updated_at && x.recurrence_origin == y.recurrence_origin &&
         x.next_occurrence_id == y.next_occurrence_id &&
         x.status_before_completion == y.status_before_completion &&
         a.subtask_count == b.subtask_count && a.attachment_count == b.attachment_count &&
         a.parent_list_id == b.parent_list_id;
}

// Writes one task with most fields set and one with few, reads both in two ways and compares the
// results, then overwrites the sparse task and reads it back.
TEST(StoreTaskRows, TheDirectSqliteReadMatchesThePortableRead) {
  crypto_init();
  // The process id and a fresh uuid keep test runs that share the temporary directory apart.
  const fs::path dir = fs::temp_directory_path() /
                       ("tuvo-task-rows-" + std::to_string(::getpid()) + "-" + new_uuid());
  fs::create_directories(dir);
  {
    auto db = Database::open((dir / "t.db").string(), 1);
    apply_migrations(*db, embedded_migrations());
    const std::string now = now_instant();
    UserRow user;
    user.id = new_uuid();
    user.email = "rows@example.com";
    user.created_at = user.updated_at = now;
    // Carries values for the optional columns, while `bare` below leaves most of them unset, so
    // both readers meet values as well as absent ones.
    TaskRow full;
    full.id = "full";
    full.owner_id = user.id;
    // Quotes and a character outside ASCII, to show up a reader that mishandles escaping or byte
    // lengths.
    full.title = "Every \"field\" ✓";
    full.description = "line one\nline two";
    full.priority = 3;
    // Not a whole number, so a reader that took the position as an integer would give 2 and
    // differ.
    full.position = 2.5;
    full.due_at = full.start_at = full.completed_at = full.hide_until = full.remind_at = now;
    full.context_tags = R"(["home","@waiting"])";
    full.effort = 45;
    full.is_next_action = true;
    full.recurrence = R"({"mode":"fixed","freq":"day","interval":1})";
    full.task_type = "Deep work";
    full.best_time = "morning";
    full.assignee_id = user.id;
    full.created_at = full.updated_at = now;
    full.recurrence_origin = "2024-01-31";
    full.next_occurrence_id = "next";
    full.status_before_completion = "status";
    TaskRow bare;
    bare.id = "bare";
    bare.owner_id = user.id;
    // Makes this a subtask of `full`, which gives `full` its subtask count of 1 and this row a
    // parent whose list can be read.
    bare.parent_task_id = "full";
    bare.title = "Nothing set";
    bare.created_at = bare.updated_at = now;
    db->write([&](soci::session& sql) {
      // Rows go in before those that refer to them: user, list, full task, its subtask, then the
      // attachment.
      insert_user(sql, user);
      sql << "INSERT INTO lists (id, owner_id, name, created_at, updated_at)"
             " VALUES ('list', :o, 'List', :n, :n2)",
          soci::use(user.id), soci::use(now), soci::use(now);
      // Set on the outer variable through the reference capture, so the copy taken for the update
      // further down has the list as well.
      full.list_id = "list";
      insert_task(sql, full);
      insert_task(sql, bare);
      sql << "INSERT INTO task_attachments (id, task_id, owner_id, file_name, mime_type,"
             " size_bytes, storage_key, created_at) VALUES ('a1', 'full', :o, 'plan.pdf',"
             " 'application/pdf', 1024, 'k1', :n)",
          soci::use(user.id), soci::use(now);
    });
    db->read([&](soci::session& sql) {
      // Each reader gets a query of its own, built the same way. Ordering by id puts "bare" at
      // index 0 and "full" at index 1 in both results, which the checks by index rely on.
      Query direct = select_tasks();
      direct << " WHERE t.owner_id = " << direct.text(user.id) << " ORDER BY t.id";
      Query portable = select_tasks();
      portable << " WHERE t.owner_id = " << portable.text(user.id) << " ORDER BY t.id";
      const auto a = read_tasks(sql, direct);
      const auto b = read_tasks_portable(sql, portable);
      // Both sizes are asserted before any indexing, since the loop uses one index for the two
      // results.
      ASSERT_EQ(a.size(), 2u);
      ASSERT_EQ(b.size(), 2u);
      for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(same(a[i], b[i])) << a[i].task.id;
      // Fixed expectations as well, because two readers that were wrong in the same way would
      // still match each other.
      EXPECT_EQ(a[1].task.effort, 45);
      EXPECT_EQ(a[1].subtask_count, 1);
      EXPECT_EQ(a[1].attachment_count, 1);
      EXPECT_EQ(a[0].attachment_count, 0);
      // The subtask has no list of its own; this value comes from its parent.
      EXPECT_EQ(a[0].parent_list_id, "list");
      EXPECT_FALSE(a[0].task.due_at.has_value());
    });
    // An update writes every column but the identity and the creation stamp.
    TaskRow changed = full;
    // The values of `full` are now written over the row "bare", which the update finds by this id.
    changed.id = "bare";
    // The stored row still has "full" as its parent, so the update must write the absence of a
    // value too, not skip it.
    changed.parent_task_id.reset();
    changed.recurrence.reset();
    changed.effort.reset();
    // A stamp that must not reach the database: the expected row below keeps the one from the
    // insert.
    changed.created_at = "2000-01-01T00:00:00.000Z";
    db->write([&](soci::session& sql) { update_task(sql, changed); });
    db->read([&](soci::session& sql) {
      const auto read = find_task(sql, user.id, "bare");
      ASSERT_TRUE(read.has_value());
      // The counts and the parent's list stay at their defaults: this row has no subtasks or
      // attachments, and after the update no parent either.
      TaskRead expected;
      expected.task = changed;
      expected.task.created_at = now;
      EXPECT_TRUE(same(*read, expected));
    });
  }
  // The block above has ended and destroyed the database object, so the file is no longer in use
  // when its directory goes.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tuvo::store
