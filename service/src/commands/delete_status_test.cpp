// Deleting a status: its tasks move to the status (and list) given, or lose it; a subtask moved
// away from its parent's list stands alone there.
#include "commands/statuses.hpp"

#include "commands/tasks.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

// Gives tasks a status through update_task, since the tests' make_task calls set only id, list and
// parent.
class DeleteStatus : public testing::CommandTest {
 protected:
  void set_status(const std::string& task_id, const std::string& status_id) {
    TaskFields fields;
    fields.status_id = Nullable<std::string>{status_id};
    update_task(actor, task_id, fields);
  }
};

// Only the subtask "c" has the status, so it leaves Home alone. Its parent "p" stays behind, and
// the link between them is cut because they are now in different lists.
TEST_F(DeleteStatus, ItsTasksMoveToTheStatusAndListGiven) {
  const auto home = make_list("Home");
  const auto work = make_list("Work");
  // In these braces false is is_completed and the last value is the list the status belongs to.
  const auto review = create_status(actor, {"Review", std::nullopt, std::nullopt, false, home});
  const auto todo = create_status(actor, {"Next", std::nullopt, std::nullopt, false, work});
  make_task("p", home);
  make_task("c", std::nullopt, "p");
  set_status("c", review.id);
  // The setup publishes too; taking its events here leaves those of the delete for the last check.
  events.take(user.id);

  delete_status(actor, review.id, todo.id, work);
  const auto moved = task("c").task;
  EXPECT_EQ(moved.status_id, todo.id);
  EXPECT_EQ(moved.list_id, work);
  EXPECT_FALSE(moved.parent_task_id);
  EXPECT_EQ(task("p").task.list_id, home);
  EXPECT_EQ(events.take(user.id), (std::vector<std::string>{"statuses", "tasks"}));
}

// With neither a status nor a list to move to, the task itself survives: it stays in Home and just
// has no status.
TEST_F(DeleteStatus, WithoutATargetTheTasksKeepTheirListAndLoseTheStatus) {
  const auto home = make_list("Home");
  const auto review = create_status(actor, {"Review", std::nullopt, std::nullopt, false, home});
  make_task("t", home);
  set_status("t", review.id);
  delete_status(actor, review.id, std::nullopt, std::nullopt);
  EXPECT_FALSE(task("t").task.status_id);
  EXPECT_EQ(task("t").task.list_id, home);
}

// The refusals come from the checks ahead of the task loop: the column as its own target, a folder
// as the list, and a status of another account. The second call gets as far as the folder check
// only because the first one did not delete the status.
TEST_F(DeleteStatus, TheSameColumnOrAFolderIsRefusedAndNothingChanges) {
  const auto home = make_list("Home");
  const auto folder = make_list("Folder", std::nullopt, true);
  const auto review = create_status(actor, {"Review", std::nullopt, std::nullopt, false, home});
  EXPECT_EQ(refusal([&] { delete_status(actor, review.id, review.id, std::nullopt); }),
            (std::pair<int, std::string>{400, "INVALID_QUERY"}));
  EXPECT_EQ(refusal([&] { delete_status(actor, review.id, std::nullopt, folder); }).second,
            "FOLDER_HOLDS_NO_TASKS");
  EXPECT_EQ(
      refusal([&] { delete_status(other_actor, review.id, std::nullopt, std::nullopt); }).first,
      404);
}

}  // namespace
}  // namespace tuvo::commands
