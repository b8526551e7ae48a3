/*
 * Checks that comparing two snapshots of a task yields the activity entries a reader should see,
 * and that long text is cut on character boundaries. Each table case gives a before and an after
 * state with the full list of expected entries, so a surplus entry or a wrong order fails too.
 */
#include "domain/task_activity.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

// Fields left out of the map count as absent, which a change reports as nullopt on that side.
TaskSnapshot task(std::map<std::string, std::optional<std::string>, std::less<>> fields,
                  bool completed = false, std::optional<std::string> due = std::nullopt) {
  return {completed, std::move(due), std::move(fields)};
}

struct Case {
  const char* why;
  TaskSnapshot before;
  TaskSnapshot after;
  std::vector<ActivityEntry> expected;
};

class DescribeTaskChange : public ::testing::TestWithParam<Case> {};

TEST_P(DescribeTaskChange, SaysWhatChanged) {
  EXPECT_EQ(describeTaskChange(GetParam().before, GetParam().after), GetParam().expected);
}

const std::string kDue = "2030-01-01T09:00:00.000Z";

// Field keys and the labels shown differ: `effort` appears as "Estimate" in the detail, while the
// change record keeps the key. The map sorts isNextAction before title, so the expected Title,
// Estimate, Next action order cannot come from map order. Clearing a due date leaves the detail
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeTaskChange,
    ::testing::Values(
        Case{"nothing changed: nothing to say (a replayed write)",
             task({{"title", "A"}, {"priority", "2"}}),
             task({{"title", "A"}, {"priority", "2"}}),
             {}},
        Case{"fields listed in their fixed order, with old and new values",
             task({{"title", "A"}, {"isNextAction", "false"}}),
             task({{"isNextAction", "true"}, {"title", "B"}, {"effort", "30"}}),
             {{"edited",
               "Title, Estimate, Next action",
               {{"title", "A", "B"},
                {"effort", std::nullopt, "30"},
                {"isNextAction", "false", "true"}}}}},
        Case{"a completion that files the task under a done status is the completion only",
             task({{"statusId", "todo"}}),
             task({{"statusId", "done"}}, true),
             {{"completed", "", {}}}},
        Case{"reopening, rescheduling and an edit in one write, in that order",
             task({{"title", "A"}}, true, kDue),
             task({{"title", "B"}}, false, std::nullopt),
             {{"reopened", "", {}},
              {"rescheduled", "", {{"dueAt", kDue, std::nullopt}}},
              {"edited", "Title", {{"title", "A", "B"}}}}},
        Case{"a new due date is the detail",
             task({}),
             task({}, false, kDue),
             {{"rescheduled", kDue, {{"dueAt", std::nullopt, kDue}}}}}));

// The limit counts characters, not bytes: "éèêë" cut to 2 keeps four bytes of text. The ellipsis
// comes on top of the limit and takes three bytes in UTF-8, hence the + 3 on the byte size in the
// last check.
TEST(ClipText, CutsWholeCharactersAndMarksTheCut) {
  EXPECT_EQ(clipText("short", 10), "short");
  EXPECT_EQ(clipText("abcdef", 3), "abc…");
  EXPECT_EQ(clipText("éèêë", 2), "éè…");
  EXPECT_EQ(clipText(std::string(600, 'x'), kMaxChangeValue).size(), kMaxChangeValue + 3);
}

}  // namespace
}  // namespace tuvo::domain
