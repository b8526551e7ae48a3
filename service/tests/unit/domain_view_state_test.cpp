/*
 * Checks the validation of a saved view state, the list of view modes and the merging of a field
 * order. Each table row passes a JSON body to checkViewState and compares the outcome with the
 * normalised value, or with a refusal. Unknown keys and field names are dropped, while a known key
 * with a wrong type or value refuses the whole state.
 */
#include "domain/view_state.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

using nlohmann::json;

struct ViewCase {
  json body;
  json expected;  // null: refused
  const char* why;
};

class ViewStates : public ::testing::TestWithParam<ViewCase> {};

// A refusal must carry an error text, and an accepted body must equal the expected one exactly, so
// a key that should have been dropped fails the row too.
TEST_P(ViewStates, AreCheckedAndNormalised) {
  const auto& c = GetParam();
  const auto check = checkViewState(c.body);
  if (c.expected.is_null()) {
    EXPECT_FALSE(check.ok()) << c.why;
    EXPECT_FALSE(check.error.empty());
  } else {
    // ASSERT stops the row here, so check.value is read only after a successful check.
    ASSERT_TRUE(check.ok()) << c.why << ": " << check.error;
    EXPECT_EQ(check.value, c.expected) << c.why;
  }
}

// A row with nullptr holds a JSON null and so expects a refusal, whereas json::object() expects an
// accepted empty state. In the duplicate row, ["assignee","bogus","assignee"] shrinks to
// ["assignee"], then due and status are placed before it.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewStates,
    ::testing::Values(
        ViewCase{json::parse(R"({"sort":"manual","completed":true,"hidden":false,
                  "fields":{"due":true,"status":false,"assignee":true},
                  "fieldOrder":["status","due","assignee"],"groupBy":"status",
                  "boardGroupBy":"status_swimlane","boardDensity":"compact"})"),
                 json::parse(R"({"sort":"manual","completed":true,"hidden":false,
                  "fields":{"due":true,"status":false,"assignee":true},
                  "fieldOrder":["status","due","assignee"],"groupBy":"status",
                  "boardGroupBy":"status_swimlane","boardDensity":"compact"})"),
                 "a whole state, board density included"},
        ViewCase{json::object(), json::object(), "every key is optional"},
        ViewCase{json::parse(R"({"sort":"manual","future":1,"fields":{"due":false,"x":true}})"),
                 json::parse(R"({"sort":"manual","fields":{"due":false}})"),
                 "unknown keys are dropped"},
        ViewCase{json::parse(R"({"fieldOrder":["assignee","bogus","assignee"]})"),
                 json::parse(R"({"fieldOrder":["due","status","assignee"]})"),
                 "field order normalised"},
        ViewCase{json::parse(R"({"fieldOrder":["status"]})"),
                 json::parse(R"({"fieldOrder":["due","status","assignee"]})"),
                 "missing fields at their default place"},
        ViewCase{json::parse(R"({"sort":"alphabetical"})"), nullptr, "unknown sort"},
        ViewCase{json::parse(R"({"completed":"yes"})"), nullptr, "not a boolean"},
        ViewCase{json::parse(R"({"fields":[]})"), nullptr, "fields not an object"},
        ViewCase{json::parse(R"({"fields":{"due":1}})"), nullptr, "field switch not a boolean"},
        ViewCase{json::parse(R"({"fieldOrder":"due"})"), nullptr, "order not an array"},
        ViewCase{json::parse(R"({"fieldOrder":[1]})"), nullptr, "order of numbers"},
        ViewCase{json::parse(R"({"groupBy":"list"})"), nullptr, "list is a board grouping"},
        ViewCase{json::parse(R"({"boardGroupBy":"priority"})"), nullptr, "unknown board grouping"},
        ViewCase{json::parse(R"({"boardDensity":"cozy"})"), nullptr, "unknown density"},
        ViewCase{json::array(), nullptr, "not an object"}));

TEST(ViewModes, AreListBoardOrGantt) {
  for (const char* mode : {"list", "board", "gantt"}) EXPECT_TRUE(isListViewMode(mode));
  // Matching is exact and case-sensitive: "List" fails although "list" passes.
  for (const char* mode : {"", "timeline", "List"}) EXPECT_FALSE(isListViewMode(mode));
}

// The default order is due, status, assignee. Only status is missing here, and assignee is the one
// key placed after it by default, so status goes in front of assignee. The given keys keep their
// own order, even though due stands last.
TEST(FieldOrder, MissingKeysGoBeforeTheFirstLaterPlacedKey) {
  EXPECT_EQ(normaliseFieldOrder({"assignee", "due"}),
            (std::vector<std::string>{"status", "assignee", "due"}));
}

}  // namespace
}  // namespace tuvo::domain
