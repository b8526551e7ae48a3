// Patching tasks: moving one to another list takes its subtasks and maps its status onto that
// list's board; a task never moves under itself.
#include "commands/tasks.hpp"

#include "commands/statuses.hpp"
#include "store/statuses.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using UpdateTask = testing::CommandTest;

// The subtask is created without a list of its own, only with its parent. After the move it must
// report the new list and still hang under the same parent.
TEST_F(UpdateTask, MovingATaskToAnotherListTakesItsSubtasksAlong) {
  const auto home = make_list("Home");
  const auto work = make_list("Work");
  make_task("t", home);
  make_task("t1", std::nullopt, "t");
  TaskFields move;
  move.list_id = Nullable<std::string>{work};
  const auto moved = update_task(actor, "t", move);
  EXPECT_EQ(moved.task.list_id, work);
  EXPECT_EQ(task("t1").task.list_id, work);
  EXPECT_EQ(task("t1").task.parent_task_id, "t");
}

// The status is mapped by the move alone, as `move` names no status. Going to Work, the global
// status turns into the list's own "to do"; going back to the inbox, which has no statuses of its
// own here, it turns into the global one again.
TEST_F(UpdateTask, AStatusIsMappedOntoTheBoardOfTheListTheTaskMovesTo) {
  seed_statuses(actor);
  const auto global_todo =
      db().read([&](soci::session& sql) { return store::statuses_of_owner(sql, user.id).front(); });
  const auto work = make_list("Work");
  const auto list_todo = create_status(actor, {"to do", std::nullopt, std::nullopt, false, work});
  make_task("t", inbox());
  TaskFields patch;
  patch.status_id = Nullable<std::string>{global_todo.id};
  // Sets the status in a separate patch first, so that the moves below start from a task that
  // already holds the global one.
  update_task(actor, "t", patch);

  TaskFields move;
  move.list_id = Nullable<std::string>{work};
  EXPECT_EQ(update_task(actor, "t", move).task.status_id, list_todo.id);
  move.list_id = Nullable<std::string>{inbox()};
  EXPECT_EQ(update_task(actor, "t", move).task.status_id, global_todo.id);
}

// Putting "t" under its own child "t1" would close a loop in the tree, so the patch is refused
// with a 400.
TEST_F(UpdateTask, ATaskNeverMovesUnderItselfOrItsSubtasks) {
  make_task("t", std::nullopt);
  make_task("t1", std::nullopt, "t");
  TaskFields patch;
  patch.parent_task_id = Nullable<std::string>{"t1"};
  EXPECT_EQ(refusal([&] { update_task(actor, "t", patch); }),
            (std::pair<int, std::string>{400, "INVALID_PARENT"}));
  // The refusal must also leave nothing behind: "t" is still a top-level task.
  EXPECT_FALSE(task("t").task.parent_task_id);
}

}  // namespace
}  // namespace tuvo::commands
