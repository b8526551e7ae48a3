// Deleting a task takes its subtasks and remembers every id; a repeated delete changes nothing.
#include "commands/tasks.hpp"

#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using DeleteTask = testing::CommandTest;

// The first delete answers true and the repeat false, with one "tasks" event for both. The id of
// "t1" is remembered although the delete named only its parent.
TEST_F(DeleteTask, TheSubtreeGoesAndARepeatChangesNothing) {
  make_task("t", std::nullopt);
  make_task("t1", std::nullopt, "t");
  events.take(user.id);
  EXPECT_TRUE(delete_task(actor, "t"));
  EXPECT_FALSE(has_task("t1"));
  EXPECT_TRUE(
      db().read([&](soci::session& sql) { return store::is_tombstoned(sql, user.id, "t1"); }));
  EXPECT_FALSE(delete_task(actor, "t"));
  EXPECT_EQ(events.take(user.id), std::vector<std::string>{"tasks"});
}

// Another account's task gives the same 404 as an unknown id, and the last check shows that it
// survived the attempt.
TEST_F(DeleteTask, AnUnknownOrAnotherAccountsTaskIsNotFound) {
  make_task("mine", std::nullopt);
  EXPECT_EQ(refusal([&] { delete_task(actor, "nope"); }).first, 404);
  EXPECT_EQ(refusal([&] { delete_task(other_actor, "mine"); }).first, 404);
  EXPECT_TRUE(has_task("mine"));
}

}  // namespace
}  // namespace tuvo::commands
