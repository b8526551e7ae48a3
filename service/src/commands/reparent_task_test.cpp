// Reparenting at an index renumbers the new siblings; a list given alone drops a parent that
// lives elsewhere.
#include "commands/tasks.hpp"

#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using ReparentTask = testing::CommandTest;

TEST_F(ReparentTask, AnIndexPlacesTheTaskAmongItsNewSiblings) {
  const auto list_id = make_list("Home");
  for (const auto* id : {"a", "b", "c", "x"}) make_task(id, list_id);
  TaskFields fields;
  // The parent is given as an explicit nothing, so x is placed at the top level, where a, b and c
  // already are.
  fields.parent_task_id = Nullable<std::string>{};
  // Index 1 counts from zero: x lands after a, so b moves from 1 to 2 and c from 2 to 3.
  reparent_task(actor, "x", fields, 1);
  EXPECT_EQ(task("a").task.position, 0);
  EXPECT_EQ(task("x").task.position, 1);
  EXPECT_EQ(task("b").task.position, 2);
  EXPECT_EQ(task("c").task.position, 3);
}

TEST_F(ReparentTask, MovingToAListAloneKeepsOnlyAParentInThatList) {
  const auto home = make_list("Home");
  const auto work = make_list("Work");
  make_task("p", home);
  // c names a parent but no list, and p stays in Home.
  make_task("c", std::nullopt, "p");
  TaskFields fields;
  // The parent isn't mentioned here, so its loss comes from the move itself.
  fields.list_id = Nullable<std::string>{work};
  const auto moved = reparent_task(actor, "c", fields, std::nullopt);
  EXPECT_EQ(moved.task.list_id, work);
  EXPECT_FALSE(moved.task.parent_task_id);
}

}  // namespace
}  // namespace tuvo::commands
