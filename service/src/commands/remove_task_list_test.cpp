// Taking a task out of one of its lists: out of its home list, the next list becomes home with
// the task's status there, and the subtasks move along.
#include "commands/task_details.hpp"

#include "commands/statuses.hpp"
#include "reads/task_details.hpp"
#include "store/database.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using RemoveTaskList = testing::CommandTest;

TEST_F(RemoveTaskList, OutOfItsHomeListTheNextListIsHomeWithItsStatus) {
  const auto work = make_list("Work");
  const auto home = make_list("Home");
  make_task("t", inbox());
  make_task("t1", std::nullopt, "t");
  add_task_list(actor, "t", work);
  add_task_list(actor, "t", home);
  const auto review = create_status(actor, {"Review", std::nullopt, std::nullopt, false, work});
  set_task_list_status(actor, "t", work, review.id);
  events.take(user.id);

  remove_task_list(actor, "t", inbox());
  EXPECT_EQ(task("t").task.list_id, work);
  EXPECT_EQ(task("t").task.status_id, review.id);
  EXPECT_EQ(task("t1").task.list_id, work);
  const auto lists =
      db().read([&](soci::session& sql) { return reads::task_memberships(sql, user.id, "t"); });
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_TRUE(lists[0].is_primary);
  EXPECT_EQ(lists[1].list_id, home);
  EXPECT_EQ(events.take(user.id), (std::vector<std::string>{"tasks", "lists"}));

  remove_task_list(actor, "t", inbox());  // not in it any more: nothing
  EXPECT_TRUE(events.take(user.id).empty());
}

TEST_F(RemoveTaskList, MovingTheHomeToAnotherOfItsListsKeepsEachListOnce) {
  const auto work = make_list("Work");
  make_task("t", inbox());
  add_task_list(actor, "t", work);
  TaskFields move;
  move.list_id = Nullable<std::string>{work};
  update_task(actor, "t", move);
  const auto lists =
      db().read([&](soci::session& sql) { return reads::task_memberships(sql, user.id, "t"); });
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].list_id, work);
}

}  // namespace
}  // namespace tuvo::commands
