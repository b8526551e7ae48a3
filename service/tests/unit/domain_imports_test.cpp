// The pure rules under the importers: repetition as other applications write it, their dates,
// HTML made Markdown (and what it refuses to carry over), front matter, inline tags, and the
// checks of an import plan.
#include <gtest/gtest.h>

#include "domain/imports/front_matter.hpp"
#include "domain/imports/html_markdown.hpp"
#include "domain/imports/import_dates.hpp"
#include "domain/imports/import_plan.hpp"
#include "domain/imports/note_files.hpp"
#include "domain/imports/recurrence_text.hpp"

namespace tuvo::domain::imports {
namespace {

using Freq = RecurrenceFreq;
using Mode = RecurrenceMode;

// Expected rules go through normaliseRule so that they are compared in normal form. In days 0 is
// Sunday and 6 is Saturday.
RecurrenceRule rule(Freq freq, int interval, Mode mode = Mode::Fixed, std::vector<int> days = {}) {
  return normaliseRule({mode, freq, interval, std::move(days)});
}

TEST(DueStrings, ReadTheRepetitionsTodoistWrites) {
  // "every!" and "after" count from completion instead of a fixed schedule. Details the rule does
  // not hold are dropped: the time in "at 9am", the start in "starting jan 3", the day in "every
  // 15th", which becomes plain monthly. Text that names no repetition gives nullopt, so a one-off
  // date does not become a repeating task.
  const std::vector<std::pair<std::string, std::optional<RecurrenceRule>>> cases = {
      {"every day", rule(Freq::Day, 1)},
      {"daily", rule(Freq::Day, 1)},
      {"every other day", rule(Freq::Day, 2)},
      {"every 3 days", rule(Freq::Day, 3)},
      {"every 3rd day", rule(Freq::Day, 3)},
      {"every! 2 weeks", rule(Freq::Week, 2, Mode::AfterCompletion)},
      {"after 10 days", rule(Freq::Day, 10, Mode::AfterCompletion)},
      {"every mon, fri", rule(Freq::Week, 1, Mode::Fixed, {1, 5})},
      {"every Tuesday and Thursday at 9am", rule(Freq::Week, 1, Mode::Fixed, {2, 4})},
      {"every week on monday", rule(Freq::Week, 1, Mode::Fixed, {1})},
      {"every weekday", rule(Freq::Week, 1, Mode::Fixed, {1, 2, 3, 4, 5})},
      {"every weekend", rule(Freq::Week, 1, Mode::Fixed, {0, 6})},
      {"every month", rule(Freq::Month, 1)},
      {"every 15th", rule(Freq::Month, 1)},
      {"every last day", rule(Freq::Month, 1)},
      {"every 3 months starting jan 3", rule(Freq::Month, 3)},
      {"every year", rule(Freq::Year, 1)},
      {"every jan 27", rule(Freq::Year, 1)},
      {"tomorrow", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(rule_from_due_string(text), expected) << text;
  }
}

TEST(RecurrenceRules, ReadRRulesAndGraphPatterns) {
  EXPECT_EQ(rule_from_rrule("RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE"),
            rule(Freq::Week, 2, Mode::Fixed, {1, 3}));
  // The last Friday of the month becomes plain monthly: the position in BYDAY is not kept.
  EXPECT_EQ(rule_from_rrule("FREQ=MONTHLY;BYDAY=-1FR"), rule(Freq::Month, 1));
  // An unknown part such as TT_SKIP is ignored, whereas a frequency that has no counterpart, like
  // HOURLY, refuses the whole rule.
  EXPECT_EQ(rule_from_rrule("RRULE:FREQ=DAILY;INTERVAL=1;TT_SKIP=HOLIDAY"), rule(Freq::Day, 1));
  EXPECT_EQ(rule_from_rrule("RRULE:FREQ=HOURLY"), std::nullopt);
  EXPECT_EQ(rule_from_graph_pattern(
                {{"type", "weekly"}, {"interval", 1}, {"daysOfWeek", {"monday", "thursday"}}}),
            rule(Freq::Week, 1, Mode::Fixed, {1, 4}));
  EXPECT_EQ(rule_from_graph_pattern({{"type", "relativeYearly"}, {"interval", 2}}),
            rule(Freq::Year, 2));
  EXPECT_EQ(rule_from_graph_pattern({{"type", "sometimes"}}), std::nullopt);
}

TEST(ImportDates, DaysFloatingTimesAndOffsets) {
  const auto berlin = *Zone::named("Europe/Berlin");
  // A bare date means 23:59 of that day in the person's zone, hence 21:59 UTC in June at UTC+2 and
  // 22:59 in January at UTC+1. A time without an offset is read in that zone too; a Z or +0200 in
  // the text takes precedence over it.
  EXPECT_EQ(flexible_instant("2024-06-03", berlin), "2024-06-03T21:59:00.000Z");
  EXPECT_EQ(flexible_instant("2024-01-03", berlin), "2024-01-03T22:59:00.000Z");
  EXPECT_EQ(flexible_instant("2024-06-03T12:00:00", berlin), "2024-06-03T10:00:00.000Z");
  EXPECT_EQ(flexible_instant("2024-06-03T12:00:00Z", berlin), "2024-06-03T12:00:00.000Z");
  EXPECT_EQ(flexible_instant("2024-06-03T12:00:00.000+0200", berlin), "2024-06-03T10:00:00.000Z");
  EXPECT_EQ(instant_in_zone("2024-06-19T08:00:00.0000000", "UTC", berlin),
            "2024-06-19T08:00:00.000Z");
  // A Windows zone name is unknown here: the person's zone reads the time.
  EXPECT_EQ(instant_in_zone("2024-06-19T08:00:00", "W. Europe Standard Time", berlin),
            "2024-06-19T06:00:00.000Z");
  // A day that the calendar lacks is refused, not rolled over into March.
  EXPECT_EQ(flexible_instant("2024-02-30", berlin), std::nullopt);
  EXPECT_EQ(flexible_instant("soon", berlin), std::nullopt);
}

TEST(HtmlMarkdown, KeepsWhatMarkdownSaysAndDropsTheRest) {
  // Plain text that Markdown would take for syntax, such as *, _, [ or a leading #, gets a
  // backslash, while code keeps its characters. A javascript: link keeps its text and loses its
  // address, an image without a web address leaves a note in its place, and script and style go
  // together with their content.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<p>One</p><p>Two <b>bold</b> <em>it</em> <s>gone</s></p>",
       "One\n\nTwo **bold** *it* ~~gone~~"},
      {"<div>Line one</div><div>Line two<br></div><div><br></div><div>Three</div>",
       "Line one\n\nLine two\n\nThree"},
      {"<h2> Title </h2><p>a<br>b</p>", "## Title\n\na  \nb"},
      {"<ol><li>First</li><li>Second<ol><li>Inner</li></ol></li></ol>",
       "1. First\n2. Second\n   1. Inner"},
      {"<blockquote><p>Quoted</p></blockquote>", "> Quoted"},
      {"<pre><code>x = 1\n  y = `2`</code></pre>", "```\nx = 1\n  y = `2`\n```"},
      {"<p>Use <code>a*b</code></p>", "Use `a*b`"},
      {"<table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>x|y</td></tr></table>",
       "| A | B |\n| --- | --- |\n| 1 | x\\|y |"},
      {"<p>2 * 3 = _six_ [not a link] &lt;b&gt;</p>",
       "2 \\* 3 = \\_six\\_ \\[not a link\\] \\<b\\>"},
      {"<p># not a heading</p><p>1. not a list</p>", "\\# not a heading\n\n1\\. not a list"},
      {"<a href=\"javascript:alert(1)\">x</a> <a href=\"https://e.com\" onclick=\"y()\">e</a>",
       "x [e](https://e.com)"},
      {"<img src=\"https://e.com/a.png\" alt=\"pic\"><img src=\"file.png\">",
       "![pic](https://e.com/a.png)*(attachment not imported: image)*"},
      {"<script>alert(1)</script><style>p{}</style><iframe src=x></iframe>Safe", "Safe"},
      {"<p>A&nbsp;B</p>", "A B"},
  };
  for (const auto& [html, markdown] : cases) {
    EXPECT_EQ(html_to_markdown(html).markdown, markdown) << html;
  }
  // The title can come from the title element or, in a page without one, from its heading.
  EXPECT_EQ(html_to_markdown("<html><head><title>T</title></head><body>x</body></html>").title,
            "T");
  EXPECT_EQ(html_to_markdown("<h1>Heading</h1>").title, "Heading");
  EXPECT_TRUE(looks_like_html("  <div>x</div>"));
  EXPECT_FALSE(looks_like_html("a < b"));
}

TEST(FrontMatter, GivesTagsAliasesDatesAndTheBody) {
  // The # before a tag and the blank line after the closing fence are both removed; created stays
  // the text as written.
  auto split = split_front_matter(
      "---\ntags: [a, \"#b\"]\naliases:\n  - Alt\ncreated: 2024-01-02\n"
      "---\n\nBody");
  ASSERT_TRUE(split.front_matter);
  EXPECT_EQ(split.front_matter->tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(split.front_matter->aliases, (std::vector<std::string>{"Alt"}));
  EXPECT_EQ(split.front_matter->created, "2024-01-02");
  EXPECT_FALSE(split.front_matter->has_other_keys);
  EXPECT_EQ(split.body, "Body");

  // Tags may also be one string, split at spaces and commas alike. The value of status is not
  // kept, its presence is just noted in has_other_keys.
  split = split_front_matter("---\ntags: one two, three\nstatus: draft\n---\nText");
  ASSERT_TRUE(split.front_matter);
  EXPECT_EQ(split.front_matter->tags, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(split.front_matter->has_other_keys);

  // Missing, broken and unclosed front matter end the same way: the body is the full text, fences
  // included, so nothing of the note is lost.
  for (const auto* text : {"No front matter", "---\nnot: [closed\n---\nx", "---\nnever ends"}) {
    split = split_front_matter(text);
    EXPECT_FALSE(split.front_matter) << text;
    EXPECT_EQ(split.body, text);
  }
}

TEST(ImportedText, DeepNestingNeitherCrashesNorHangs) {
  // Front matter nested far too deep is not read as YAML: the note keeps it as text.
  const std::string deep_yaml = "---\ntags: " + std::string(100000, '[') + "\n---\nBody";
  const auto split = split_front_matter(deep_yaml);
  EXPECT_FALSE(split.front_matter);
  EXPECT_EQ(split.body, deep_yaml);
  // HTML as deep as real pages get keeps its text; beyond the parser's depth limit (256) the rest
  // is cut, without harm.
  const auto nested = [](int levels) {
    std::string html;
    // Each level opens two elements, so 100 levels are 200 deep and stay within the limit of 256,
    // while 50000 levels go far past it.
    for (int i = 0; i < levels; ++i) html += "<div><span>";
    return html + "deep";
  };
  EXPECT_NE(html_to_markdown(nested(100)).markdown.find("deep"), std::string::npos);
  EXPECT_NO_THROW(html_to_markdown(nested(50000)));
}

TEST(InlineTags, AreWordsAfterAHashOutsideCode) {
  // "# heading" has a space after the mark, #123 is digits alone, a#b has the mark inside a word,
  // and the last two stand in code, so none of these is a tag. The slash in two/sub stays part of
  // the name.
  EXPECT_EQ(inline_tags("#one and #two/sub, (#three) # heading #123 a#b `#code`\n```\n#x\n```"),
            (std::vector<std::string>{"one", "two/sub", "three"}));
}

ListPlan list(std::string key, std::optional<std::string> parent) {
  ListPlan out;
  out.key = std::move(key);
  out.parent_key = std::move(parent);
  out.name = "L";
  return out;
}
TaskPlan task(std::string key, std::optional<std::string> parent, std::optional<std::string> in) {
  TaskPlan out;
  out.key = std::move(key);
  out.parent_key = std::move(parent);
  out.list_key = std::move(in);
  out.title = "T";
  return out;
}

TEST(ImportPlans, RefuseBrokenReferencesAndOrderParentsFirst) {
  ImportPlan plan;
  plan.lists = {list("b", "a"), list("a", std::nullopt)};
  // The child stands before its parent on purpose: check_and_order rearranges the plan in place so
  // that parents come first.
  plan.tasks = {task("2", "1", "b"), task("1", std::nullopt, "b")};
  check_and_order(plan, 32);
  EXPECT_EQ(plan.lists.front().key, "a");
  EXPECT_EQ(plan.tasks.front().key, "1");

  ImportPlan deep;
  // Builds a chain of five lists, 0 to 4, each inside the one before, which is one level more than
  // the limit of 4 given below.
  for (int i = 0; i < 5; ++i) {
    deep.lists.push_back(
        list(std::to_string(i), i ? std::optional(std::to_string(i - 1)) : std::nullopt));
  }
  EXPECT_THROW(check_and_order(deep, 4), ImportRejected);
  ImportPlan twice;
  // Two tasks under one key would leave a reference to "1" ambiguous.
  twice.tasks = {task("1", std::nullopt, std::nullopt), task("1", std::nullopt, std::nullopt)};
  EXPECT_THROW(check_and_order(twice, 32), ImportRejected);
  ImportPlan loop;
  // Each task is the other's parent, so no order can put parents first, and the check has to throw
  // instead of following the chain forever.
  loop.tasks = {task("1", "2", std::nullopt), task("2", "1", std::nullopt)};
  EXPECT_THROW(check_and_order(loop, 32), ImportRejected);
}

}  // namespace
}  // namespace tuvo::domain::imports
