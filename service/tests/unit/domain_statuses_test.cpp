/*
 * Pins how statuses from global and per-list sets are matched, merged and chosen for a board.
 * Plain records come from a small builder, go through the domain functions, and are compared
 * mostly by id. A keyer built from a set of statuses gives a subject its meaning: its own key, a
 * key borrowed from a status of the same name, or a name-based fallback. The merging tests hand
 * that keyer on to the function under test, while the board tests pass just the statuses and a
 * list id. No state is shared between tests, so they can run in any order.
 */
#include "domain/statuses.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

// Leaving `list` as nullopt makes a global status, one that belongs to no list. The key and the
// completed flag default to absent, so a test that passes them depends on them.
StatusInfo status(std::string id, std::string name, std::optional<std::string> list, double pos,
                  std::optional<std::string> key = std::nullopt, bool completed = false) {
  return StatusInfo{std::move(id), std::move(name), std::move(list), pos,
                    std::nullopt,  completed,       std::move(key)};
}

// Comparing ids in sequence checks both which statuses survive and their order.
std::vector<std::string> ids(const std::vector<StatusInfo>& statuses) {
  std::vector<std::string> out;
  for (const auto& s : statuses) out.push_back(s.id);
  return out;
}

struct KeyCase {
  std::vector<StatusInfo> set;
  // Judged against `set` but need not be in it, which lets a case use an empty set.
  StatusInfo subject;
  std::string expected;
  const char* why;
};

class StatusKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(StatusKeys, GroupByMeaning) {
  const auto& c = GetParam();
  EXPECT_EQ(StatusKeyer{c.set}.keyOf(c.subject), c.expected) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusKeys,
    ::testing::Values(
        KeyCase{{}, status("a", "Doing", "L1", 0, "wip"), "wip", "own canonical key"},
        KeyCase{{status("g", "To Do", std::nullopt, 0, "todo")},
                status("a", "  to do ", "L1", 0),
                "todo",
                "same normalised name borrows the key"},
        KeyCase{{}, status("a", " In Review ", "L1", 0), "name:in review", "no key anywhere"},
        KeyCase{{status("g1", "Done", std::nullopt, 0, "done"),
                 status("g2", "DONE", std::nullopt, 1, "finished")},
                status("a", "done", "L1", 0),
                "done",
                "the first keyed status of a name wins"}));

// By position the order is a (1), c (3), b (5). Statuses a and b mean the same, so one remains: b
// wins because it carries a key, yet it moves to position 1 and therefore still comes before c.
TEST(Unify, KeepsTheFirstByPositionAndPrefersAKeyedLaterOne) {
  const std::vector<StatusInfo> set = {status("b", "To Do", "L2", 5, "todo"),
                                       status("a", "to do", "L1", 1),
                                       status("c", "Done", "L1", 3, std::nullopt, true)};
  const auto unified = unifyStatuses(set, StatusKeyer{set});
  ASSERT_EQ(ids(unified), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(unified[0].position, 1) << "the keyed status takes the first one's position";
}

TEST(BoardStatuses, AListWithItsOwnStatusesUsesOnlyThose) {
  const std::vector<StatusInfo> all = {status("g1", "To Do", std::nullopt, 0),
                                       status("g2", "Done", std::nullopt, 2),
                                       status("l1", "Doing", "L", 1)};
  EXPECT_EQ(ids(boardStatusesFor(all, std::string{"L"})), (std::vector<std::string>{"l1"}));
  // A list without statuses of its own falls back to the global ones, as does asking for no list.
  EXPECT_EQ(ids(boardStatusesFor(all, std::string{"Other"})),
            (std::vector<std::string>{"g1", "g2"}));
  EXPECT_EQ(ids(boardStatusesFor(all, std::nullopt)), (std::vector<std::string>{"g1", "g2"}));
}

// The list's two spellings of To Do also collapse into one, l1, which has the lower position.
TEST(BoardStatuses, AListsOwnToDoNeverSitsBesideTheGlobalOne) {
  const std::vector<StatusInfo> all = {status("g1", "To Do", std::nullopt, 0),
                                       status("l1", "To Do", "L", 0),
                                       status("l2", "to do", "L", 1)};
  EXPECT_EQ(ids(boardStatusesFor(all, std::string{"L"})), (std::vector<std::string>{"l1"}));
}

// The set in braces names the statuses in use. Status g is not in it and still appears, because
// global statuses need no use to get a section.
TEST(UnifiedStatuses, TwoListsToDoBecomeOneSection) {
  const std::vector<StatusInfo> all = {status("a", "To Do", "L1", 0), status("b", "To Do", "L2", 0),
                                       status("g", "Done", std::nullopt, 9, std::nullopt, true)};
  const auto sections = unifiedStatusesFor(all, {"a", "b"}, StatusKeyer{all});
  EXPECT_EQ(ids(sections), (std::vector<std::string>{"a", "g"}));
}

TEST(UnifiedStatuses, UnusedListStatusesStayOut) {
  const std::vector<StatusInfo> all = {status("a", "Blocked", "L1", 0),
                                       status("g", "To Do", std::nullopt, 1)};
  EXPECT_EQ(ids(unifiedStatusesFor(all, {}, StatusKeyer{all})), (std::vector<std::string>{"g"}));
}

struct OnBoardCase {
  const char* why;
  std::string status;
  std::optional<std::string> list;
  std::string expected;
};

class StatusOnBoard : public ::testing::TestWithParam<OnBoardCase> {};

TEST_P(StatusOnBoard, KeepsTheMeaningOnTheListsBoard) {
  const std::vector<StatusInfo> all = {status("g-todo", "To Do", std::nullopt, 0, "todo"),
                                       status("g-done", "Done", std::nullopt, 1, "done", true),
                                       status("l-todo", "to do", "L", 0),
                                       status("l-review", "Review", "L", 1)};
  const auto& c = GetParam();
  // The result of the search is dereferenced directly, so a case must name an id that exists in
  // `all`.
  const auto subject =
      *std::find_if(all.begin(), all.end(), [&](const auto& s) { return s.id == c.status; });
  EXPECT_EQ(statusOnBoard(all, subject, c.list), c.expected) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusOnBoard,
    ::testing::Values(
        OnBoardCase{"a status of the list's board stays", "l-review", std::string{"L"}, "l-review"},
        OnBoardCase{"a global To Do becomes the list's unkeyed To Do", "g-todo", std::string{"L"},
                    "l-todo"},
        OnBoardCase{"the list's To Do becomes the global one elsewhere", "l-todo", std::string{"M"},
                    "g-todo"},
        OnBoardCase{"without a list the global board counts", "l-todo", std::nullopt, "g-todo"},
        OnBoardCase{"no status of the same meaning: kept", "g-done", std::string{"L"}, "g-done"},
        OnBoardCase{"a list status with no global match is kept", "l-review", std::nullopt,
                    "l-review"}));

}  // namespace
}  // namespace tuvo::domain
