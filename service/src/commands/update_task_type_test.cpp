// Task types: names unique per user without regard to case; a rename follows onto the tasks.
#include "commands/task_types.hpp"

#include "commands/tasks.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using UpdateTaskType = testing::CommandTest;

TEST_F(UpdateTaskType, ARenameRenamesTheTypeOnItsTasksOnly) {
  // Tasks refer to a type by its name, while the rename below addresses it by the id kept here.
  const auto call = create_task_type(actor, {"Call", "#112233", std::nullopt});
  for (const auto* id : {"a", "b"}) {
    TaskFields fields;
    fields.title = id;
    // Task b has a different type, so a rename that touched every task of the user would fail the
    // last check.
    fields.type = Nullable<std::string>{std::string(id) == "a" ? "Call" : "Errand"};
    create_task(actor, id, fields, std::nullopt);
  }
  TaskTypePatch patch;
  patch.name = "Phone";
  const auto renamed = update_task_type(actor, call.id, patch);
  EXPECT_EQ(renamed.name, "Phone");
  EXPECT_EQ(renamed.task_count, 1);
  EXPECT_EQ(task("a").task.task_type, "Phone");
  EXPECT_EQ(task("b").task.task_type, "Errand");
}

TEST_F(UpdateTaskType, ANameInUseInAnyCaseIsRefused) {
  create_task_type(actor, {"Call", "#112233", std::nullopt});
  const auto gym = create_task_type(actor, {"Gym", "#445566", std::string("morning")});
  // Creating is checked for status and code together; the rename further down compares the code
  // alone.
  EXPECT_EQ(refusal([&] {
              create_task_type(actor, {"CALL", "#000000", std::nullopt});
            }),
            (std::pair<int, std::string>{409, "DUPLICATE_NAME"}));
  TaskTypePatch patch;
  patch.name = "call";
  // The clash is with the first type, "Call", while the patch goes to the gym type.
  EXPECT_EQ(refusal([&] { update_task_type(actor, gym.id, patch); }).second, "DUPLICATE_NAME");
  patch.name = "GYM";  // its own name in another case is fine
  EXPECT_EQ(update_task_type(actor, gym.id, patch).name, "GYM");
  // The first user still holds "Call" at this point, so this passes only if names are compared
  // within one user.
  EXPECT_EQ(create_task_type(other_actor, {"Call", "#112233", std::nullopt}).name, "Call");
}

}  // namespace
}  // namespace tuvo::commands
