// Moving lists: the order among the new siblings, the workspace of the new parent, and the moves
// that are refused (into itself, too deep).
#include "commands/lists.hpp"

#include "records/list_tree.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using MoveList = testing::CommandTest;
using Refusal = std::pair<int, std::string>;

TEST_F(MoveList, AListGoesToItsIndexAmongTheNewSiblings) {
  const auto folder = make_list("Folder", std::nullopt, true);
  const auto a = make_list("A", folder);
  const auto b = make_list("B", folder);
  const auto moved = make_list("Moved");
  // Discards the events from creating the lists, so the last check sees only what the move
  // published.
  events.take(user.id);
  move_list(actor, moved, folder, 1);
  EXPECT_EQ(list(moved).parent_id, folder);
  // Index 1 falls between A and B, and all three are renumbered.
  EXPECT_EQ(list(a).position, 0);
  EXPECT_EQ(list(moved).position, 1);
  EXPECT_EQ(list(b).position, 2);
  EXPECT_EQ(events.take(user.id), std::vector<std::string>{"lists"});
}

TEST_F(MoveList, AListNeverMovesInsideItself) {
  const auto outer = make_list("Outer");
  const auto inner = make_list("Inner", outer);
  EXPECT_EQ(refusal([&] { move_list(actor, outer, inner, std::nullopt); }),
            (Refusal{400, "INVALID_PARENT"}));
  // A list counts as being inside itself.
  EXPECT_EQ(refusal([&] { move_list(actor, outer, outer, std::nullopt); }),
            (Refusal{400, "INVALID_PARENT"}));
  // The refused moves left the outer list at the top.
  EXPECT_FALSE(list(outer).parent_id);
}

TEST_F(MoveList, ListsNestNoDeeperThanTheLimit) {
  std::optional<std::string> parent;
  // Builds a chain one level short of the limit. A single list would still fit below it, but the
  // pair needs two levels: with a limit of 5, four plus two makes six.
  for (std::size_t level = 1; level < api::kMaxListDepth; ++level) {
    parent = make_list("Level " + std::to_string(level), parent);
  }
  const auto pair = make_list("Two levels");
  make_list("Inside", pair);
  EXPECT_EQ(refusal([&] { move_list(actor, pair, parent, std::nullopt); }),
            (Refusal{400, "TOO_DEEP"}));
}

// Ownership is checked on both sides of a move: the list being moved and the list named as its
// parent.
TEST_F(MoveList, AnotherAccountsListIsNotFoundEitherWay) {
  const auto mine = make_list("Mine");
  NewList theirs;
  theirs.name = "Theirs";
  const auto other_list = create_list(other_actor, theirs);
  EXPECT_EQ(refusal([&] { move_list(other_actor, mine, std::nullopt, std::nullopt); }).first, 404);
  EXPECT_EQ(refusal([&] { move_list(actor, mine, other_list, std::nullopt); }).first, 404);
}

}  // namespace
}  // namespace tuvo::commands
