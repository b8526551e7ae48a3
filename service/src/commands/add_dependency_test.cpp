// What a task waits on never loops back to it, however long the chain.
#include "commands/task_details.hpp"

#include "reads/task_details.hpp"
#include "store/database.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using AddDependency = testing::CommandTest;

// Builds the chain a, b, c, d, each waiting on the next, then tries the refusals against it.
TEST_F(AddDependency, ALinkThatWouldCloseALoopIsRefusedAndNothingIsWritten) {
  for (const char* id : {"a", "b", "c", "d"}) make_task(id, inbox());
  add_dependency(actor, "a", "b");
  add_dependency(actor, "b", "c");
  add_dependency(actor, "c", "d");
  // Drains the events of the set-up, so the emptiness check further down speaks for the refused
  // calls alone.
  events.take(user.id);
  EXPECT_EQ(refusal([&] { add_dependency(actor, "d", "a"); }),
            (std::pair<int, std::string>{409, "DEPENDENCY_CYCLE"}));
  EXPECT_EQ(refusal([&] { add_dependency(actor, "a", "a"); }),
            (std::pair<int, std::string>{400, "INVALID_DEPENDENCY"}));
  // Another account's tasks answer 404.
  EXPECT_EQ(refusal([&] { add_dependency(other_actor, "a", "b"); }),
            (std::pair<int, std::string>{404, "NOT_FOUND"}));
  EXPECT_TRUE(events.take(user.id).empty());
  const auto d =
      db().read([&](soci::session& sql) { return reads::task_dependencies(sql, user.id, "d"); });
  EXPECT_TRUE(d.dependencies.empty());
  EXPECT_FALSE(d.blocked);
  // A diamond is no loop.
  add_dependency(actor, "a", "d");
  // Task a now reaches d both directly and through b and c. Two paths to one task are allowed
  // because neither leads back to a.
  EXPECT_TRUE(task("a").blocked);
}

}  // namespace
}  // namespace tuvo::commands
