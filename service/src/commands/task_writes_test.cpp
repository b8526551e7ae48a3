// Every task command writes the task through one place, so the history has an entry for each
// change whoever makes it: the person through the interface or the assistant on their behalf.
#include "commands/task_writes.hpp"

#include "commands/statuses.hpp"
#include "commands/task_details.hpp"
#include "commands/tasks.hpp"
#include "store/database.hpp"
#include "store/task_details.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

// Runs commands as the fixture's user and compares the whole stored history of a task, so an extra
// entry fails a test just as a missing or misordered one does. An entry without detail shows as
// two colons in a row, as in "created::app".
class TaskWrites : public testing::CommandTest {
 protected:
  // "kind:detail:source", newest first.
  std::vector<std::string> history(const std::string& id) {
    std::vector<std::string> out;
    for (const auto& e : db().read(
             [&](soci::session& sql) { return store::activity_of_task(sql, user.id, id, 100); })) {
      out.push_back(e.kind + ":" + e.detail + ":" + e.source);
    }
    return out;
  }
};

using Strings = std::vector<std::string>;

TEST_F(TaskWrites, EachTaskCommandLeavesItsEntry) {
  const auto work = make_list("Work");
  make_task("t", inbox());
  make_task("p", inbox());
  TaskFields patch;
  patch.title = "Renamed";
  update_task(actor, "t", patch);
  set_next_action(actor, "t", true);
  TaskFields move;
  move.parent_task_id = Nullable<std::string>{"p"};
  reparent_task(actor, "t", move, std::nullopt);
  complete_task(actor, "t", true);
  complete_task(actor, "t", true);  // already complete: nothing
  reorder_tasks(actor, {"p"});      // order is not content: nothing
  add_task_list(actor, "t", work);
  // The list reads backwards against the calls, from add_task_list down to make_task. Eight calls
  // give six entries, because the second completion and the reorder leave none. An edit names the
  // field it touched, not its new value.
  EXPECT_EQ(history("t"), (Strings{"edited:Lists:app", "completed::app", "edited:Parent task:app",
                                   "edited:Next action:app", "edited:Title:app", "created::app"}));
}

TEST_F(TaskWrites, TheAssistantsChangesAreItsOwnInTheHistoryAndComments) {
  // A copy that differs only in its source, so it still acts for the same user and passes the same
  // ownership checks on that user's task.
  Actor assistant = actor;
  assistant.source = Actor::kSourceAssistant;
  make_task("t", inbox());
  TaskFields patch;
  patch.due_at = Nullable<std::string>{"2030-01-01T09:00:00.000Z"};
  update_task(assistant, "t", patch);
  add_comment(assistant, "t", "Moved it to January.", std::nullopt);
  // A new due date is recorded as "rescheduled" with the new instant as its detail, not as
  // "edited". The comment adds no history entry, and the creation keeps the source it was made
  // with.
  EXPECT_EQ(history("t"), (Strings{"rescheduled:2030-01-01T09:00:00.000Z:tuvo", "created::app"}));
  const auto comments =
      db().read([&](soci::session& sql) { return store::comments_of_task(sql, user.id, "t"); });
  ASSERT_EQ(comments.size(), 1u);
  // The kind tells the assistant's comment from the person's own, while the author id stays the
  // user's.
  EXPECT_EQ(comments[0].author_kind, "tuvo");
  EXPECT_EQ(comments[0].author_id, user.id);
}

TEST_F(TaskWrites, ANextOccurrenceAndAReassignedStatusAreInTheHistoryToo) {
  // The test needs two statuses: one for the task to hold and one to take over when the first is
  // deleted.
  seed_statuses(actor);
  const auto statuses =
      db().read([&](soci::session& sql) { return store::statuses_of_owner(sql, user.id); });
  TaskFields fields;
  fields.title = "Daily";
  fields.list_id = Nullable<std::string>{inbox()};
  fields.status_id = Nullable<std::string>{statuses[0].id};
  fields.due_at = Nullable<std::string>{"2030-01-01T09:00:00.000Z"};
  // A default rule is enough to make the task recurring; together with the due date it gives the
  // completion a next occurrence to create.
  fields.recurrence = Nullable<domain::RecurrenceRule>{domain::RecurrenceRule{}};
  create_task(actor, "d", fields, std::nullopt);
  const auto next = complete_task(actor, "d", true).task.next_occurrence_id;
  // Asserted rather than expected, because the id is dereferenced right below.
  ASSERT_TRUE(next);
  EXPECT_EQ(history(*next), (Strings{"created::app"}));
  // The next occurrence carries the status of the completed task, so deleting that status moves it
  // to statuses[1]. That is a change nobody made on the task itself, yet it must appear as the
  // newest entry.
  delete_status(actor, statuses[0].id, statuses[1].id, std::nullopt);
  EXPECT_EQ(history(*next).front(), "edited:Status:app");
}

TEST_F(TaskWrites, ADescriptionsWikilinksAreKeptForLinksAndBacklinks) {
  make_task("target", inbox());
  TaskFields fields;
  fields.title = "Source";
  // Three forms of link: a label with the id of a real task, a label alone, and a label with an id
  // that matches no task. All three are stored, in the order of the text, but only the first gets
  // a target.
  fields.description = "see [[Target|target]], [[Someone else]] and [[Ghost|no-such-task]]";
  create_task(actor, "s", fields, std::nullopt);
  const auto links = db().read([&](soci::session& sql) { return store::task_links_of(sql, "s"); });
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0].target_id, "target");
  EXPECT_EQ(links[1].label, "Someone else");
  EXPECT_FALSE(links[1].target_id);
  EXPECT_FALSE(links[2].target_id);  // no such task: resolved by its title when read
}

}  // namespace
}  // namespace tuvo::commands
