// Creating lists: the parent's workspace, the end of the siblings, and workspaces the user may
// not use.
#include "commands/lists.hpp"

#include "store/workspaces.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using CreateList = testing::CommandTest;

// Numbering runs per parent: First and Second get 0 and 1 inside the folder, though the folder
// itself stands at 1 among the top-level lists. Neither call names a workspace, so the one they
// end up in comes from the folder.
TEST_F(CreateList, ANewListEndsItsSiblingsInItsParentsWorkspace) {
  const auto personal =
      db().read([&](soci::session& sql) { return store::personal_workspace_id(sql, user.id); });
  const auto folder = make_list("Folder", std::nullopt, true);
  const auto first = make_list("First", folder);
  const auto second = make_list("Second", folder);
  EXPECT_EQ(list(folder).workspace_id, personal);
  EXPECT_EQ(list(first).workspace_id, personal);
  EXPECT_EQ(list(first).position, 0);
  EXPECT_EQ(list(second).position, 1);
  EXPECT_EQ(list(folder).position, 1);  // after the Inbox
  EXPECT_TRUE(list(folder).is_folder);
}

// Tries both ways into another account: the first user names the other's workspace, then the other
// user names the first one's Inbox as parent. Each is answered as not found rather than forbidden.
TEST_F(CreateList, AnotherAccountsWorkspaceOrParentIsNotFound) {
  const auto theirs =
      db().read([&](soci::session& sql) { return store::personal_workspace_id(sql, other.id); });
  NewList list;
  list.name = "Sneaky";
  list.workspace_id = theirs;
  EXPECT_EQ(refusal([&] { create_list(actor, list); }).first, 404);
  // Cleared so that the second request names a parent and nothing else.
  list.workspace_id.reset();
  list.parent_id = inbox();
  EXPECT_EQ(refusal([&] { create_list(other_actor, list); }).first, 404);
}

}  // namespace
}  // namespace tuvo::commands
