// The evening shutdown: what counts as done and slipped on a local day, the journal question, and
// the note the shutdown is kept in.
#include <gtest/gtest.h>

#include <string>

#include "domain/shutdown.hpp"

namespace tuvo::domain {
namespace {

// The text must parse, as the optional is dereferenced unchecked.
Instant at(const char* iso) { return *parseInstant(iso); }

TEST(Shutdown, DoneAndSlippedFollowTheLocalDay) {
  // Monday 2 March 2026 in Berlin: 2026-03-01T23:00Z to 2026-03-02T23:00Z.
  const auto day = shutdownDay(*Zone::named("Europe/Berlin"), *parseLocalDay("2026-03-02"));
  EXPECT_EQ(formatInstant(day.start), "2026-03-01T23:00:00.000Z");
  struct Case {
    const char* what;
    // Holds the completion, due and scheduled times in that order, each of which may be empty.
    ShutdownFacts facts;
    bool done;
    bool slipped;
  };
  const Case cases[] = {
      {"completed just after local midnight", {at("2026-03-01T23:00:00Z"), {}, {}}, true, false},
      {"completed the evening before", {at("2026-03-01T22:59:59Z"), {}, {}}, false, false},
      {"due today and done",
       {at("2026-03-02T10:00:00Z"), at("2026-03-02T12:00:00Z"), {}},
       true,
       false},
      {"due today, open", {{}, at("2026-03-02T22:59:00Z"), {}}, false, true},
      {"scheduled today, open", {{}, {}, at("2026-03-02T09:00:00Z")}, false, true},
      {"due tomorrow, open", {{}, at("2026-03-02T23:00:00Z"), {}}, false, false},
      {"overdue since yesterday", {{}, at("2026-03-01T12:00:00Z"), {}}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(completedDuring(day, c.facts), c.done) << c.what;
    // Slipped means open and planned for this very day, by due or scheduled time. A task overdue
    // since yesterday isn't counted again, and finishing a task clears it.
    EXPECT_EQ(slippedOn(day, c.facts), c.slipped) << c.what;
  }
}

TEST(Shutdown, TheJournalQuestionChangesByDayAndFitsAQuietDay) {
  const auto monday = *parseLocalDay("2026-03-02");
  const auto tuesday = *parseLocalDay("2026-03-03");
  EXPECT_NE(journalPrompt(monday, 3, 0), journalPrompt(tuesday, 3, 0));
  // With something done, the number of slipped tasks doesn't alter the question.
  EXPECT_EQ(journalPrompt(monday, 3, 1), journalPrompt(monday, 3, 0));
  EXPECT_EQ(journalPrompt(monday, 0, 2), "What got in the way today?");
  // This date is day -1 counted from the epoch, so the choice of question has to work for negative
  // day numbers too.
  EXPECT_FALSE(journalPrompt(*parseLocalDay("1969-12-31"), 0, 0).empty());
}

TEST(Shutdown, TheNoteHoldsTheEntryAndTheDayAndLaterEntriesAreAppended) {
  const auto day = *parseLocalDay("2026-03-02");
  EXPECT_EQ(shutdownNoteTitle(day), "Shutdown · 2026-03-02");
  const auto body = shutdownNoteBody({"Shipped the *report*", "Call [[Sam]] first"},
                                     {"Write report"}, {"Fix #12", "Plan Q3"});
  // Typed text is escaped so that it can't turn into formatting or links, while the note's own
  // headings and checkboxes stay live Markdown.
  EXPECT_EQ(body,
            "**Journal:** Shipped the \\*report\\*\n\n"
            "**Hand-off for tomorrow:** Call \\[\\[Sam\\]\\] first\n\n"
            "### Done · 1\n\n- [x] Write report\n\n"
            "### Still open · 2\n\n- [ ] Fix \\#12\n- [ ] Plan Q3\n");
  // Empty answers leave out their paragraphs, but both task sections remain, with a count of 0.
  EXPECT_EQ(shutdownNoteBody({"", ""}, {}, {}),
            "### Done · 0\n\nNothing.\n\n### Still open · 0\n\nNothing.\n");

  const std::string edited = "My own words\n\n";
  // The user's text is kept and its trailing blank lines collapse into the one before the rule.
  // Only the answer that was given is added.
  EXPECT_EQ(appendShutdownEntry(edited, {"", "Start with the plan"}),
            "My own words\n\n---\n\n**Hand-off for tomorrow:** Start with the plan\n");
  // With both answers empty the note comes back exactly as it was, trailing newlines included.
  EXPECT_EQ(appendShutdownEntry(edited, {"", ""}), edited) << "nothing to add";
}

TEST(Shutdown, MarkdownLiteralKeepsTextAsWritten) {
  // The line break becomes a space, because a title running onto a second line would break out of
  // its list item.
  EXPECT_EQ(markdownLiteral("a_b <script> `x` ~y~ | !z\nnext"),
            "a\\_b \\<script\\> \\`x\\` \\~y\\~ \\| \\!z next");
}

}  // namespace
}  // namespace tuvo::domain
