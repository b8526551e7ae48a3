// A new account starts with its personal workspace holding one "Inbox"; an address has one
// account.
#include "commands/accounts.hpp"

#include "store/workspaces.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using CreateAccount = testing::CommandTest;

TEST_F(CreateAccount, AnAccountStartsWithItsPersonalWorkspaceAndInbox) {
  const auto workspaces =
      db().read([&](soci::session& sql) { return store::workspaces_of_user(sql, user.id); });
  ASSERT_EQ(workspaces.size(), 1u);
  EXPECT_EQ(workspaces[0].name, "Personal Workspace");
  EXPECT_TRUE(workspaces[0].is_personal);
  const auto inbox_list = list(inbox());
  EXPECT_EQ(inbox_list.name, "Inbox");
  EXPECT_EQ(inbox_list.workspace_id, workspaces[0].id);
}

TEST_F(CreateAccount, AnAddressWithAnAccountIsTaken) {
  EXPECT_EQ(refusal([&] { create_account(db(), testing::account_for("ann@example.com")); }),
            (std::pair<int, std::string>{409, "EMAIL_TAKEN"}));
}

}  // namespace
}  // namespace tuvo::commands
