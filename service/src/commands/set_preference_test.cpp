// Preferences: the limit counts the other keys, so a full account can still change a value.
#include "commands/preferences.hpp"

#include "store/preferences.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using SetPreference = testing::CommandTest;

TEST_F(SetPreference, AFullAccountCanChangeAValueButNotAddAKey) {
  set_preference(actor, "a", "1", 2);
  set_preference(actor, "b", "2", 2);
  set_preference(actor, "b", R"({"x":3})", 2);
  EXPECT_EQ(refusal([&] { set_preference(actor, "c", "3", 2); }),
            (std::pair<int, std::string>{400, "TOO_MANY_PREFERENCES"}));
  const auto rows =
      db().read([&](soci::session& sql) { return store::list_preferences(sql, user.id); });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].value_json, R"({"x":3})");
  EXPECT_TRUE(db().read([&](soci::session& sql) { return store::list_preferences(sql, other.id); })
                  .empty());
}

}  // namespace
}  // namespace tuvo::commands
