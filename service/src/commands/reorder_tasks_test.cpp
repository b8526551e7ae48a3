// Reordering numbers the tasks in the order given, all or nothing.
#include "commands/tasks.hpp"

#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using ReorderTasks = testing::CommandTest;

// The order c, a, b must be stored as 0, 1, 2. An unchanged `updated_at` shows that reordering
// does not count as an edit of the task.
TEST_F(ReorderTasks, PositionsFollowTheOrderAndUpdatedAtStays) {
  for (const auto* id : {"a", "b", "c"}) make_task(id, std::nullopt);
  const auto before = task("a").task.updated_at;
  reorder_tasks(actor, {"c", "a", "b"});
  EXPECT_EQ(task("c").task.position, 0);
  EXPECT_EQ(task("a").task.position, 1);
  EXPECT_EQ(task("b").task.position, 2);
  EXPECT_EQ(task("a").task.updated_at, before);
}

TEST_F(ReorderTasks, AnotherAccountsTaskInTheListChangesNothingAtAll) {
  make_task("a", std::nullopt);
  TaskFields fields;
  fields.title = "Theirs";
  create_task(other_actor, "o1", fields, std::nullopt);
  // Created second, "o2" starts at position 1. The refused call lists it first and so writes 0
  // before it reaches "a", which makes a missing rollback visible; with "o1" in its place, 0 would
  // prove nothing.
  create_task(other_actor, "o2", fields, std::nullopt);
  EXPECT_EQ(refusal([&] { reorder_tasks(other_actor, {"o2", "a"}); }).first, 404);
  const auto o2 =
      db().read([&](soci::session& sql) { return store::find_task(sql, other.id, "o2"); });
  EXPECT_EQ(o2->task.position, 1);  // the first position written was rolled back
}

}  // namespace
}  // namespace tuvo::commands
