// Creating tasks: client-minted ids and their replays, where a new task goes, and the lists that
// may not hold one.
#include "commands/tasks.hpp"

#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using CreateTask = testing::CommandTest;
using Refusal = std::pair<int, std::string>;

// The second create sends another title, yet "Buy milk" comes back. One "tasks" event covers both
// calls, so the replay published nothing.
TEST_F(CreateTask, AReplayedCreateAnswersTheTaskAsItIsAndPublishesOnce) {
  TaskFields fields;
  fields.title = "Buy milk";
  EXPECT_TRUE(create_task(actor, "c1", fields, std::nullopt).created);
  fields.title = "Something else";
  const auto replay = create_task(actor, "c1", fields, std::nullopt);
  EXPECT_FALSE(replay.created);
  EXPECT_EQ(replay.task.task.title, "Buy milk");
  EXPECT_EQ(events.take(user.id), std::vector<std::string>{"tasks"});
}

// The id stays reserved after the delete, but the answers differ: its owner learns that the task
// was deleted, the other account just that the id is in use.
TEST_F(CreateTask, AnIdOnceUsedIsNeverTakenAgain) {
  make_task("gone", std::nullopt);
  delete_task(actor, "gone");
  TaskFields fields;
  fields.title = "Again";
  EXPECT_EQ(refusal([&] { create_task(actor, "gone", fields, std::nullopt); }),
            (Refusal{409, "TASK_DELETED"}));
  EXPECT_EQ(refusal([&] { create_task(other_actor, "gone", fields, std::nullopt); }),
            (Refusal{409, "ID_TAKEN"}));
}

// Positions count per parent: "a" and "b" get 0 and 1 in the list, while "a1" starts at 0 under
// "a". No list is given for "a1", so its list_id comes from the parent.
TEST_F(CreateTask, NewTasksGoToTheEndOfTheirSiblingsAndSubtasksShareTheirParentsList) {
  const auto list_id = make_list("Home");
  make_task("a", list_id);
  make_task("b", list_id);
  const auto child = make_task("a1", std::nullopt, "a");
  EXPECT_EQ(task("a").task.position, 0);
  EXPECT_EQ(task("b").task.position, 1);
  EXPECT_EQ(child.task.list_id, list_id);
  EXPECT_EQ(child.task.position, 0);
  EXPECT_EQ(task("a").subtask_count, 1);
}

// The user's own folder is a bad request (400), while another account's list is answered as if it
// did not exist (404).
TEST_F(CreateTask, AFolderOrAnotherAccountsListHoldsNoNewTask) {
  const auto folder = make_list("Work", std::nullopt, true);
  EXPECT_EQ(refusal([&] { make_task("f", folder); }), (Refusal{400, "FOLDER_HOLDS_NO_TASKS"}));
  TaskFields fields;
  fields.title = "Sneaky";
  // The field is an optional around a Nullable, which keeps "not sent" apart from "sent as null".
  fields.list_id = Nullable<std::string>{inbox()};
  EXPECT_EQ(refusal([&] { create_task(other_actor, "x", fields, std::nullopt); }),
            (Refusal{404, "NOT_FOUND"}));
}

}  // namespace
}  // namespace tuvo::commands
