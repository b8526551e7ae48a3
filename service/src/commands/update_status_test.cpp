// A set of statuses (one list's, or the global ones) keeps at most one completed column.
#include "commands/statuses.hpp"

#include "reads/owned.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using UpdateStatus = testing::CommandTest;

// Home starts with a completed "Done" and an open "Shipped", Work with a completed "Closed".
// Completing "Shipped" must clear "Done" without touching the other list.
TEST_F(UpdateStatus, MarkingAColumnCompletedClearsTheOtherOfItsSetOnly) {
  const auto home = make_list("Home");
  const auto work = make_list("Work");
  const auto done = create_status(actor, {"Done", std::nullopt, std::nullopt, true, home});
  const auto shipped = create_status(actor, {"Shipped", std::nullopt, std::nullopt, false, home});
  const auto elsewhere = create_status(actor, {"Closed", std::nullopt, std::nullopt, true, work});
  StatusPatch patch;
  patch.is_completed = true;
  update_status(actor, shipped.id, patch);
  // Reads the stored row again, because the clearing happens to a status that update_status does
  // not return.
  const auto completed = [&](const std::string& id) {
    return db().read(
        [&](soci::session& sql) { return reads::owned_status(sql, user.id, id).is_completed; });
  };
  EXPECT_FALSE(completed(done.id));
  EXPECT_TRUE(completed(shipped.id));
  // Guards against clearing all completed columns of the user instead of those in the same set.
  EXPECT_TRUE(completed(elsewhere.id));
}

// Positions are counted per set: the global status goes behind the global ones, while the first
// status of a list starts at 0 however many global ones exist.
TEST_F(UpdateStatus, ANewStatusEndsItsSetAfterTheDefaults) {
  const auto home = make_list("Home");
  const auto global =
      create_status(actor, {"Waiting", std::nullopt, std::nullopt, false, std::nullopt});
  const auto first = create_status(actor, {"A", std::nullopt, std::nullopt, false, home});
  EXPECT_EQ(global.position, 3);  // after To Do, In Progress and Done
  EXPECT_EQ(first.position, 0);
}

}  // namespace
}  // namespace tuvo::commands
