/*
 * Tests how tasks are sorted into board columns and swimlanes. Each layout test fills a
 * BoardInput, runs layoutBoard once and checks the column keys, their order and the task ids
 * inside them. Column keys carry a prefix for their kind, "status:" or "list:", while tasks that
 * fit no column go to "none", which comes first.
 */
#include "domain/board_layout.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

using Ids = std::vector<std::string>;

StatusInfo status(std::string id, std::string name, std::optional<std::string> list, double pos,
                  std::optional<std::string> key = std::nullopt, bool completed = false) {
  // The arguments are reordered here: completed goes before key, and the field between position
  // and completed stays empty in these tests.
  return StatusInfo{std::move(id), std::move(name), std::move(list), pos,
                    std::nullopt,  completed,       std::move(key)};
}

// The default creation time is the same for each task, so position decides the order unless a test
// passes its own time.
BoardTask task(std::string id, std::optional<std::string> list, std::optional<std::string> st,
               double pos, std::string created = "2024-01-01T00:00:00.000Z") {
  return BoardTask{std::move(id), std::move(list), std::move(st), pos, std::move(created)};
}

Ids keys(const BoardLayout& layout) {
  Ids out;
  for (const auto& c : layout.columns) out.push_back(c.key);
  return out;
}

// Throws when the key is absent, so a missing column fails the test by name. The result refers
// into the layout, which must outlive it.
const BoardColumn& column(const BoardLayout& layout, const std::string& key) {
  for (const auto& c : layout.columns) {
    if (c.key == key) return c;
  }
  throw std::runtime_error("no column " + key);
}

TEST(Board, SingleListUsesItsBoardStatusesWithNoneFirst) {
  BoardInput in;
  in.singleListId = "L";
  in.statuses = {status("g1", "To Do", std::nullopt, 0, "todo"),
                 status("g2", "Done", std::nullopt, 2, "done", true)};
  in.lists = {{"L", "Work"}};
  // t2 is given before t1 but has the higher position, so the expected t1, t2 order shows that
  // sorting takes place.
  in.tasks = {task("t2", "L", "g1", 2), task("t1", "L", "g1", 1), task("t3", "L", std::nullopt, 0),
              task("t4", "L", "g2", 0), task("t5", "L", "missing", 0)};
  const auto layout = layoutBoard(in);
  EXPECT_EQ(keys(layout), (Ids{"none", "status:g1", "status:g2"}));
  EXPECT_EQ(column(layout, "none").taskIds, (Ids{"t3", "t5"})) << "unknown statuses count as none";
  EXPECT_EQ(column(layout, "none").label, "No Status");
  EXPECT_EQ(column(layout, "status:g1").taskIds, (Ids{"t1", "t2"}));
  EXPECT_EQ(column(layout, "status:g1").statusId, "g1");
  EXPECT_FALSE(column(layout, "status:g1").canonicalKey.has_value());
  EXPECT_TRUE(column(layout, "status:g2").isCompleted);
  EXPECT_FALSE(layout.swimlanes.has_value());
}

TEST(Board, TiesInPositionGoByCreationTime) {
  BoardInput in;
  in.singleListId = "L";
  // Both tasks have position 1 and the later one comes first in the input, so keeping the input
  // order would fail.
  in.tasks = {task("late", "L", std::nullopt, 1, "2024-02-01T00:00:00.000Z"),
              task("early", "L", std::nullopt, 1, "2024-01-01T00:00:00.000Z")};
  EXPECT_EQ(layoutBoard(in).columns[0].taskIds, (Ids{"early", "late"}));
}

// List L has a status of its own, so the global "g" gets no column. Its name matches "To Do" apart
// from case, so task a lands in "status:own". "Blocked" belongs to list M and matches nothing, so
// a column is added at the end for task b.
TEST(Board, ASameMeaningStatusLandsInTheBoardsColumnAndForeignOnesGetTheirOwn) {
  BoardInput in;
  in.singleListId = "L";
  in.statuses = {status("own", "To Do", "L", 0), status("g", "to do", std::nullopt, 0),
                 status("other", "Blocked", "M", 0)};
  in.tasks = {task("a", "L", "g", 0), task("b", "L", "other", 0)};
  const auto layout = layoutBoard(in);
  EXPECT_EQ(keys(layout), (Ids{"none", "status:own", "status:other"}));
  EXPECT_EQ(column(layout, "status:own").taskIds, Ids{"a"});
  EXPECT_EQ(column(layout, "status:other").label, "Blocked");
}

TEST(Board, AKeyedGlobalStatusLandsInTheListsUnkeyedColumnOfTheSameName) {
  BoardInput in;
  in.singleListId = "L";
  // Only the global status has a key. Matching by key alone would find no partner for it and add a
  // second column, so the name must be compared as well.
  in.statuses = {status("g", "To Do", std::nullopt, 0, "todo"), status("own", "to do", "L", 0)};
  in.tasks = {task("a", "L", "g", 0)};
  const auto layout = layoutBoard(in);
  EXPECT_EQ(keys(layout), (Ids{"none", "status:own"}));
  EXPECT_EQ(column(layout, "status:own").taskIds, Ids{"a"});
}

// Without a singleListId the board spans several lists. "To Do" of L1 and "to do" of L2 become one
// column, named after a, which has the lower position. Columns follow position: a at 0, c at 2, g
// at 9, and g stays although it holds no tasks.
TEST(Board, NestedColumnsMergeByMeaning) {
  BoardInput in;
  in.statuses = {status("g", "Done", std::nullopt, 9, "done", true), status("a", "To Do", "L1", 0),
                 status("b", "to do", "L2", 1), status("c", "Doing", "L2", 2, "wip")};
  in.lists = {{"L1", "One"}, {"L2", "Two"}};
  in.tasks = {task("t1", "L1", "a", 0), task("t2", "L2", "b", 0), task("t3", "L2", "c", 0)};
  const auto layout = layoutBoard(in);
  EXPECT_EQ(keys(layout), (Ids{"none", "status:a", "status:c", "status:g"}));
  EXPECT_EQ(column(layout, "status:a").taskIds, (Ids{"t1", "t2"}));
  EXPECT_EQ(column(layout, "status:a").statusId, "a") << "a name-merged column names a status";
  EXPECT_EQ(column(layout, "status:c").canonicalKey, "wip") << "a keyed column names its key";
  EXPECT_FALSE(column(layout, "status:c").statusId.has_value());
}

TEST(Board, ByListHasAColumnPerListInOrder) {
  BoardInput in;
  in.groupBy = BoardGroupBy::List;
  // L2 is given first and stays first: the columns keep the order of the input rather than sorting
  // by id.
  in.lists = {{"L2", "Second"}, {"L1", "First"}};
  in.tasks = {task("a", "L1", std::nullopt, 0), task("b", std::nullopt, std::nullopt, 0)};
  const auto layout = layoutBoard(in);
  EXPECT_EQ(keys(layout), (Ids{"none", "list:L2", "list:L1"}));
  EXPECT_EQ(column(layout, "none").label, "No list");
  EXPECT_EQ(column(layout, "none").taskIds, Ids{"b"});
  EXPECT_TRUE(column(layout, "list:L2").taskIds.empty());
  EXPECT_EQ(column(layout, "list:L1").taskIds, Ids{"a"});
}

TEST(Board, SwimlanesRepeatTheStatusColumnsPerListWithTasks) {
  BoardInput in;
  in.groupBy = BoardGroupBy::StatusSwimlane;
  in.statuses = {status("g1", "To Do", std::nullopt, 0), status("g2", "Done", std::nullopt, 1)};
  in.lists = {{"L1", "One"}, {"L2", "Two"}, {"L3", "Empty"}};
  in.tasks = {task("a", "L1", "g1", 0), task("b", "L2", "g2", 0), task("c", "L2", "g1", 0)};
  const auto layout = layoutBoard(in);
  ASSERT_TRUE(layout.swimlanes.has_value());
  ASSERT_EQ(layout.swimlanes->size(), 2u) << "empty lanes are left out";
  // Lane 0 is L1 and lane 1 is L2; L3 has no tasks and so no lane.
  const auto& two = (*layout.swimlanes)[1];
  EXPECT_EQ(two.key, "list:L2");
  // Cells run parallel to the columns, empty ones included, so index 0 is "none" and index 1 is
  // "status:g1".
  ASSERT_EQ(two.cells.size(), layout.columns.size());
  EXPECT_EQ(two.cells[1], (std::pair<std::string, Ids>{"status:g1", Ids{"c"}}));
  EXPECT_EQ(two.cells[2], (std::pair<std::string, Ids>{"status:g2", Ids{"b"}}));
  // The columns still hold the tasks of both lanes together: a from L1 and c from L2.
  EXPECT_EQ(column(layout, "status:g1").taskIds, (Ids{"a", "c"}));
}

TEST(Board, GroupByNames) {
  EXPECT_EQ(parseBoardGroupBy("status_swimlane"), BoardGroupBy::StatusSwimlane);
  // A name that is not known answers nothing instead of falling back to a default grouping.
  EXPECT_FALSE(parseBoardGroupBy("swimlane").has_value());
}

}  // namespace
}  // namespace tuvo::domain
