// The default statuses are made once per account, and not again after the user removed them.
#include "commands/statuses.hpp"

#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using SeedStatuses = testing::CommandTest;

TEST_F(SeedStatuses, TheDefaultsComeOnceAndStayGoneOnceDeleted) {
  seed_statuses(actor);
  seed_statuses(actor);
  auto statuses = [&] {
    return db().read([&](soci::session& sql) { return store::statuses_of_owner(sql, user.id); });
  };
  std::vector<std::string> names;
  for (const auto& s : statuses()) names.push_back(s.name + (s.is_completed ? " (done)" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"To Do", "In Progress", "Done (done)"}));
  for (const auto& s : statuses()) delete_status(actor, s.id, std::nullopt, std::nullopt);
  seed_statuses(actor);
  EXPECT_TRUE(statuses().empty());
}

}  // namespace
}  // namespace tuvo::commands
