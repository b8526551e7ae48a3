// The service's quick-add parser against the table of cases the interface's parser is held to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "domain/quick_add.hpp"

namespace {

using namespace std::chrono;
using tuvo::domain::LocalTime;
using tuvo::domain::QuickChipKind;

// The path comes from a macro that the build has to define, so the test reads the table from
// wherever the build points.
const std::filesystem::path kCases = TUVO_QUICK_ADD_CASES;

// Reads an array of year, month, day, hour and minute, with months counted from 1. The result is
// wall-clock time with no zone attached, so it compares directly with what the parser returns.
LocalTime local(const nlohmann::json& v) {
  const local_days day{year{v[0].get<int>()} / month{v[1].get<unsigned>()} / v[2].get<unsigned>()};
  return LocalTime{day.time_since_epoch()} + hours{v[3].get<int>()} + minutes{v[4].get<int>()};
}

std::string kindName(QuickChipKind kind) {
  switch (kind) {
    case QuickChipKind::Due:
      return "due";
    case QuickChipKind::List:
      return "list";
    case QuickChipKind::Label:
      return "label";
    case QuickChipKind::Priority:
      return "priority";
    case QuickChipKind::Effort:
      return "effort";
  }
  // Reached only by a value outside the enumerators above; it would then show up as a mismatch in
  // the chip list.
  return "?";
}

nlohmann::json table() {
  std::ifstream in(kCases);
  // An ASSERT can't be used in a function that returns a value. If the file can't be read, this
  // names the path, and the parse below then throws on the empty input and fails the test.
  EXPECT_TRUE(in.good()) << kCases;
  return nlohmann::json::parse(in);
}

TEST(QuickAddGrammar, AgreesWithTheInterfacesTableOfCases) {
  const auto cases = table();
  // Keeps a truncated or emptied table from passing simply because the loop has little to check.
  ASSERT_GT(cases["cases"].size(), 90u);
  for (const auto& c : cases["cases"]) {
    const std::string text = c["text"];
    SCOPED_TRACE(text);
    tuvo::domain::QuickAddContext ctx;
    // A case may set its own clock; otherwise relative words such as "tomorrow" are read against
    // the table's shared default.
    ctx.now = local(c.value("now", cases["defaultNow"]));
    for (const auto& l : c.value("lists", nlohmann::json::array()))
      ctx.lists.push_back({l["id"], l["name"]});
    for (const auto& l : c.value("labels", nlohmann::json::array())) ctx.labels.push_back(l);

    const auto parse = tuvo::domain::parseQuickAdd(text, ctx);
    EXPECT_EQ(parse.cleanTitle, c["title"].get<std::string>());
    if (c.contains("due")) {
      // Failing here leaves the whole test, so later cases aren't run.
      ASSERT_TRUE(parse.due.has_value());
      EXPECT_EQ(parse.due->at, local(c["due"]));
    } else {
      EXPECT_FALSE(parse.due.has_value());
    }
    // Chips are compared only where the case lists them, and then in order, each as kind and label
    // joined by a colon.
    if (c.contains("chips")) {
      std::vector<std::string> chips;
      for (const auto& chip : parse.chips) chips.push_back(kindName(chip.kind) + ":" + chip.label);
      EXPECT_EQ(chips, c["chips"].get<std::vector<std::string>>());
    }
    // A field the case leaves out must also be unset in the parse, so an unwanted guess fails. The
    // inner checks need both sides present, because a failed EXPECT above them does not stop the
    // test.
    const auto fields = c.value("fields", nlohmann::json::object());
    EXPECT_EQ(parse.priority.has_value(), fields.contains("priority"));
    if (parse.priority && fields.contains("priority")) {
      EXPECT_EQ(*parse.priority, fields["priority"]);
    }
    EXPECT_EQ(parse.effort.has_value(), fields.contains("effort"));
    if (parse.effort && fields.contains("effort")) {
      EXPECT_EQ(*parse.effort, fields["effort"]);
    }
    EXPECT_EQ(parse.listId.has_value(), fields.contains("listId"));
    if (parse.listId && fields.contains("listId")) {
      EXPECT_EQ(*parse.listId, fields["listId"]);
    }
    EXPECT_EQ(parse.labels, fields.value("contextTags", std::vector<std::string>{}));
  }
}

TEST(QuickAddGrammar, LabelsStoredDuesLikeTheRows) {
  // At a fixed two hours ahead of UTC, now is 10:00 on Wednesday 15 July. The stored
  // 2026-07-13T22:00Z is midnight on the 14th, hence "Yesterday", while 10:30Z on the 19th reads
  // as 12:30pm.
  const auto zone = tuvo::domain::Zone::fixed(120);
  const auto now = tuvo::domain::parseInstant("2026-07-15T08:00:00.000Z").value();
  const struct {
    const char* due;
    const char* label;
  } cases[] = {
      {"2026-07-16T07:00:00.000Z", "Tomorrow 9am"},
      {"2026-07-15T21:59:00.000Z", "Today"},  // 23:59 local: a date without a time
      {"2026-07-13T22:00:00.000Z", "Yesterday"},
      {"2026-07-19T10:30:00.000Z", "Sun 12:30pm"},
      {"2026-08-01T10:00:00.000Z", "1 Aug 12pm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tuvo::domain::friendlyDueLabel(tuvo::domain::parseInstant(c.due).value(), zone, now),
              c.label)
        << c.due;
  }
}

}  // namespace
