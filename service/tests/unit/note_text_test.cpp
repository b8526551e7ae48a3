// The text rules of notes: folders, excerpts, wikilinks and their renames, labels, titles and
// export names.
#include <gtest/gtest.h>

#include "domain/notes/note_text.hpp"

namespace tuvo::domain::notes {
namespace {

// A folder is a path of names joined by single slashes, with no slash at either end, and the empty
// string is the top level.
TEST(NoteFolders, PathsAreNormalizedAndRebased) {
  EXPECT_EQ(normalize_folder(" Work / Projects// "), "Work/Projects");
  EXPECT_EQ(normalize_folder("///"), "");
  EXPECT_TRUE(at_or_under("A/B", "A"));
  EXPECT_TRUE(at_or_under("A", "A"));
  // The comparison is by whole path segments: AB starts with the letter A but is not inside folder
  // A.
  EXPECT_FALSE(at_or_under("AB", "A"));
  EXPECT_FALSE(at_or_under("A", ""));
  EXPECT_EQ(rebase_folder("Work/Projects/Q1", "Work/Projects", "Work/Archive"), "Work/Archive/Q1");
  EXPECT_EQ(rebase_folder("A/B", "A/B", "B"), "B");
  // Moving to the top level removes the old prefix together with its slash, so A/B/C becomes B/C
  // and not /B/C.
  EXPECT_EQ(rebase_folder("A/B/C", "A", ""), "B/C");
  EXPECT_EQ(rebase_folder("A", "A", ""), "");
  EXPECT_EQ(parent_folder("A/B/C"), "A/B");
  EXPECT_EQ(parent_folder("Q1"), "");
}

TEST(NoteExcerpt, MarksGoAndBlankNotesStayBlank) {
  const struct {
    const char* body;
    const char* excerpt;
  } cases[] = {
      {"# Plan\n\n- buy **milk**\n- call [Sam](https://x.test)", "Plan buy milk call Sam"},
      {"> quoted `code` and ~~gone~~", "quoted code and gone"},
      {"See [[Plan|n2]] and [[Ideas]]", "See Plan and Ideas"},
      {"---\n\n1. first\n- [ ] box", "first box"},
      {"```\nint x;\n```", "int x;"},
      {"", ""},
      {"#\n-\n[]", "- []"},
  };
  // The last case leaves "- []" behind, because some marks survive when no text follows them. That
  // is why is_blank_excerpt() must also accept leftovers made only of marks.
  for (const auto& c : cases) EXPECT_EQ(excerpt_of(c.body), c.excerpt) << c.body;
  EXPECT_EQ(excerpt_of(std::string(500, 'a')).size(), kExcerptLength);
  EXPECT_EQ(excerpt_of(std::string(300, 'a') + "é").size(), kExcerptLength);
  EXPECT_TRUE(is_blank_excerpt("# - []"));
  EXPECT_TRUE(is_blank_excerpt(""));
  EXPECT_FALSE(is_blank_excerpt("# word"));
}

// Three of the bracket pairs give no link: an empty label, an empty target after the bar, and an
// opening that is never closed. The unclosed one must not swallow the link after it, so Ideas is
// still found.
TEST(NoteWikilinks, AreReadLazilyAndTrimmed) {
  const auto links = wikilinks_in("a [[ Plan ]] b [[Buy milk|t9]] [[]] [[x|]] [[open [[Ideas]]");
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0].label, "Plan");
  EXPECT_EQ(links[0].target, "");
  EXPECT_EQ(links[1].label, "Buy milk");
  EXPECT_EQ(links[1].target, "t9");
  EXPECT_EQ(links[2].label, "Ideas");
}

// A link without a target is matched by its whole label, trimmed and without regard to case, so
// PLAN changes and Planning does not. [[Plan|n2]] is left alone because it names its target by id.
TEST(NoteWikilinks, ARenameRewritesTitleLinksOnly) {
  EXPECT_EQ(retitle_wikilinks("see [[plan]], [[Plan|n2]], [[Planning]] and [[ PLAN ]]", "Plan",
                              "[[Roadmap]]"),
            "see [[Roadmap]], [[Plan|n2]], [[Planning]] and [[Roadmap]]");
  EXPECT_EQ(wikilink_to("Roadmap", "n1", true), "[[Roadmap]]");
  EXPECT_EQ(wikilink_to("Roadmap", "n1", false), "[[Roadmap|n1]]");
  // Brackets and bars would break the link syntax and are taken out of the label. The label then
  // no longer equals the title, so the id is added even though the flag is true. An empty title
  // gets its id for the same reason.
  EXPECT_EQ(wikilink_to("A [b] | c", "n1", true), "[[A b  c|n1]]");
  EXPECT_EQ(wikilink_to("", "n1", true), "[[Untitled|n1]]");
}

TEST(NoteLabelsAndTitles, AreCleanedAndNumbered) {
  // Labels are trimmed before duplicates are dropped, the first one keeps its place, and case
  // counts: b and B both stay.
  EXPECT_EQ(clean_labels({"b", " a ", "b", "", "B"}), (std::vector<std::string>{"b", "a", "B"}));
  EXPECT_EQ(untitled_title({}), "Untitled 1");
  // The lowest free number is taken: 1 and 3 are in use, so 2 is next. "Untitled 02" does not
  // occupy 2, since it is not the same title.
  EXPECT_EQ(untitled_title({"Untitled 1", "Untitled 3", "Untitled x", "Untitled 02"}),
            "Untitled 2");
}

TEST(NoteExport, NamesAreSafeAndUnique) {
  EXPECT_EQ(export_name("a/b:c?"), "a-b-c-");
  EXPECT_EQ(export_name("..hidden"), "hidden");
  EXPECT_EQ(export_name("  "), "Untitled");
  EXPECT_EQ(export_name("trailing. "), "trailing");
  EXPECT_LE(export_name(std::string(200, 'x')).size(), 120u);
  // Clashes are found without regard to case, so the second path gets "(2)" though its folder is
  // spelled differently, as both would be one file on a case-insensitive file system. A folder
  // named ".." loses its dots and becomes Untitled, so a path can't climb out of the export.
  EXPECT_EQ(export_paths({{"Work/..", "Plan"}, {"work/..", "plan"}, {"", ""}, {"", "Untitled"}}),
            (std::vector<std::string>{"Work/Untitled/Plan.md", "work/Untitled/plan (2).md",
                                      "Untitled.md", "Untitled (2).md"}));
}

}  // namespace
}  // namespace tuvo::domain::notes
