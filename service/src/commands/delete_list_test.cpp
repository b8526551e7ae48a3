// Deleting a list deletes the lists inside it and their tasks, remembering the tasks' ids.
#include "commands/lists.hpp"

#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using DeleteList = testing::CommandTest;

// "t" sits in a nested list and "t1" is its subtask, so the delete has to reach through both kinds
// of nesting. The Inbox task shows that it stops at the list's edge.
TEST_F(DeleteList, EverythingInsideGoesAndTheTasksIdsAreRemembered) {
  const auto outer = make_list("Outer", std::nullopt, true);
  const auto inner = make_list("Inner", outer);
  make_task("t", inner);
  make_task("t1", std::nullopt, "t");
  const auto kept = make_task("kept", inbox());
  // Drops the events of the setup, so the last check sees those of the delete alone.
  events.take(user.id);
  delete_list(actor, outer);
  EXPECT_FALSE(
      db().read([&](soci::session& sql) { return store::find_list(sql, user.id, inner); }));
  for (const auto* id : {"t", "t1"}) {
    EXPECT_FALSE(has_task(id));
    EXPECT_TRUE(
        db().read([&](soci::session& sql) { return store::is_tombstoned(sql, user.id, id); }));
  }
  EXPECT_TRUE(has_task("kept"));
  EXPECT_EQ(events.take(user.id), (std::vector<std::string>{"lists", "tasks", "statuses"}));
}

}  // namespace
}  // namespace tuvo::commands
