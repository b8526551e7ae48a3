// Completing and reopening: the next occurrence of a recurring task, replays, undo, and the
// completed column of a list that moves finished tasks there.
#include "commands/tasks.hpp"

#include "commands/lists.hpp"
#include "commands/statuses.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

// Adds a builder for a recurring task to the shared fixture. It drains its own events before
// returning, so a test sees only what it causes afterwards.
class CompleteTask : public testing::CommandTest {
 protected:
  // A weekly task due on a Monday at 09:00 UTC, with one subtask.
  store::TaskRead weekly(const std::string& id) {
    TaskFields fields;
    fields.title = "Water the plants";
    fields.list_id = Nullable<std::string>{inbox()};
    fields.due_at = Nullable<std::string>{"2026-01-05T09:00:00.000Z"};
    domain::RecurrenceRule rule;
    // Only the frequency is set; the rest of the rule keeps its defaults.
    rule.freq = domain::RecurrenceFreq::Week;
    fields.recurrence = Nullable<domain::RecurrenceRule>{rule};
    create_task(actor, id, fields, std::nullopt);
    make_task(id + "-sub", std::nullopt, id);
    events.take(user.id);
    return task(id);
  }
};

// Completion keeps the finished task and creates a separate open one, linked through
// next_occurrence_id, with the subtask carried over.
TEST_F(CompleteTask, ARecurringTaskLeavesItsNextOccurrenceOpenWithItsSubtasks) {
  weekly("w");
  const auto done = complete_task(actor, "w", true);
  ASSERT_TRUE(done.task.completed_at);
  ASSERT_TRUE(done.task.next_occurrence_id);
  const auto next = task(*done.task.next_occurrence_id);
  EXPECT_FALSE(next.task.completed_at);
  EXPECT_EQ(next.task.title, "Water the plants");
  // Comparing as text is enough, because these timestamps share one fixed-width format running
  // from year to millisecond.
  EXPECT_GT(*next.task.due_at, "2026-01-05T09:00:00.000Z");
  // Skips the ten characters of the date, "2026-01-05", so that only the time part is compared.
  EXPECT_EQ(next.task.due_at->substr(10), "T09:00:00.000Z");  // the same time of day
  EXPECT_EQ(next.subtask_count, 1);
  // One event is expected although the completion also created the next task and its subtask.
  EXPECT_EQ(events.take(user.id), std::vector<std::string>{"tasks"});
}

// The same request may arrive twice. A second occurrence would show as a different
// next_occurrence_id, and a rewritten row as a different updated_at.
TEST_F(CompleteTask, AReplayedCompletionChangesNothingAndPublishesNothing) {
  weekly("w");
  const auto first = complete_task(actor, "w", true);
  events.take(user.id);
  const auto again = complete_task(actor, "w", true);
  EXPECT_EQ(again.task.next_occurrence_id, first.task.next_occurrence_id);
  EXPECT_EQ(again.task.updated_at, first.task.updated_at);
  EXPECT_TRUE(events.take(user.id).empty());
}

// Reopening removes the next occurrence if nobody has changed it. An edited one stays as a task of
// its own, and the reopened task drops its link to it.
TEST_F(CompleteTask, ReopeningUndoesAnUntouchedOccurrenceAndKeepsATouchedOne) {
  weekly("w");
  const auto next_id = *complete_task(actor, "w", true).task.next_occurrence_id;
  complete_task(actor, "w", false);
  EXPECT_FALSE(has_task(next_id));

  const auto touched_id = *complete_task(actor, "w", true).task.next_occurrence_id;
  auto touched = task(touched_id).task;  // edited a moment after it appeared
  touched.title = "Water the garden";
  // A far-future stamp makes the edit clearly later than the task's creation, even when both
  // happen within the same millisecond. That is why the row goes straight to the store and not
  // through update_task, which would not take this stamp.
  touched.updated_at = "2099-01-01T00:00:00.000Z";
  db().write([&](soci::session& sql) { store::update_task(sql, touched); });
  const auto reopened = complete_task(actor, "w", false);
  EXPECT_FALSE(reopened.task.completed_at);
  EXPECT_FALSE(reopened.task.next_occurrence_id);
  EXPECT_EQ(task(touched_id).task.title, "Water the garden");
}

// Completing moves the task to the list's completed column, and reopening returns it to the column
// it was in before.
TEST_F(CompleteTask, AListThatMovesFinishedTasksPutsThemInItsCompletedColumnAndBack) {
  const auto list_id = make_list("Chores");
  ListPatch patch;
  patch.move_completed_to_status = true;
  update_list(actor, list_id, patch);
  // The boolean is what sets the two columns apart: the one created with true receives finished
  // tasks.
  NewStatus doing{"Doing", std::nullopt, std::nullopt, false, list_id};
  NewStatus shipped{"Shipped", std::nullopt, std::nullopt, true, list_id};
  const auto open = create_status(actor, doing);
  const auto closed = create_status(actor, shipped);
  make_task("t", list_id);
  TaskFields status;
  // Starting in "Doing" gives reopening a column to restore; with no status set, the return trip
  // would not be tested.
  status.status_id = Nullable<std::string>{open.id};
  update_task(actor, "t", status);

  EXPECT_EQ(complete_task(actor, "t", true).task.status_id, closed.id);
  EXPECT_EQ(complete_task(actor, "t", false).task.status_id, open.id);
}

// The other account gets 404, and the task is read again to show that the refused call did not
// complete it.
TEST_F(CompleteTask, AnotherAccountsTaskIsNotFound) {
  make_task("mine", std::nullopt);
  EXPECT_EQ(refusal([&] { complete_task(other_actor, "mine", true); }),
            (std::pair<int, std::string>{404, "NOT_FOUND"}));
  EXPECT_FALSE(task("mine").task.completed_at);
}

}  // namespace
}  // namespace tuvo::commands
