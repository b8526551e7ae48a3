// The text rules of search: typed text into words, folding, matching and snippets.
#include <gtest/gtest.h>

#include "domain/search/search_text.hpp"

namespace tuvo::domain::search {
namespace {

// The false flag marks an ordinary word; a word typed with a leading # or @ carries true and is
// looked up among labels only.
std::vector<Term> plain(std::initializer_list<const char*> words) {
  std::vector<Term> out;
  for (const auto* w : words) out.push_back({w, false});
  return out;
}

TEST(SearchText, TypedTextBecomesItsWords) {
  const struct {
    const char* query;
    std::vector<Term> terms;
  } cases[] = {
      {"plan the offsite", plain({"plan", "the", "offsite"})},
      {"  Plan  ", plain({"Plan"})},
      {"e-mail a@b.com 3.5", plain({"e", "mail", "a", "b", "com", "3", "5"})},
      {"c++", plain({"c"})},
      {"\"hi\" AND (NOT x*)", plain({"hi", "AND", "NOT", "x"})},
      {"#work @waiting plan", {{"work", true}, {"waiting", true}, {"plan", false}}},
      {"mail#tag", plain({"mail", "tag"})},
      {"Café “quoted” it’s", plain({"Café", "quoted", "it", "s"})},
      {"東京タワー 😀 ok", plain({"東京タワー", "ok"})},
      {"plan PLAN Plän", plain({"plan"})},
      {"#plan plan", plain({"plan"})},
      {"", {}},
      {" .,;!? ", {}},
      {"\xCC\x81 cafe\xCC\x81", plain({"cafe\xCC\x81"})},  // a lone combining mark is no word
      {"caf\xC3\x28\xFF"
       "e",
       plain({"caf", "e"})},  // bytes that are not UTF-8 separate
  };
  // Duplicates are found after folding and the first spelling stays, so "plan PLAN Plän" is one
  // term. A plain word also replaces its labelled twin, as in "#plan plan". A # inside a word only
  // separates.
  for (const auto& c : cases) EXPECT_EQ(parse_query(c.query), c.terms) << c.query;
}

TEST(SearchText, LongQueriesKeepTheirFirstWordsAndBytes) {
  // Eleven words go in; those past the limit are dropped without an error.
  EXPECT_EQ(parse_query("a b c d e f g h i j k").size(), kMaxTerms);
  const auto long_word = parse_query(std::string(100, 'x') + " y");
  ASSERT_EQ(long_word.size(), 2u);
  EXPECT_EQ(long_word[0].text.size(), kMaxTermBytes);
  // Cut at a whole character: 40 two-byte letters are 80 bytes.
  std::string umlauts;
  for (int i = 0; i < 40; ++i) umlauts += "ü";
  EXPECT_EQ(parse_query(umlauts)[0].text.size(), kMaxTermBytes);
  // The extra byte puts the limit in the middle of a two-byte letter, so that letter is dropped
  // whole and the term ends one byte short.
  EXPECT_EQ(parse_query("x" + umlauts)[0].text.size(), kMaxTermBytes - 1);
}

TEST(SearchText, FoldingRemovesCaseAndTheDiacriticsOfLatinLetters) {
  // Only marks that can be taken off a base letter go. The ł, ø and ß are letters in their own
  // right, so they are lowered but kept.
  EXPECT_EQ(fold("Café CRÈME Zoë Ångström Łódź Øre Straße ĞİŞ"),
            "cafe creme zoe angstrom łodz øre straße gis");
  // An accent stored as a separate combining mark folds to the same text as the single-character
  // form.
  EXPECT_EQ(fold("cafe\xCC\x81"), "cafe");
  EXPECT_EQ(fold("東京"), "東京");
}

TEST(SearchText, EveryTermMustStartAWord) {
  const auto labels = std::vector<std::string>{"Deep work"};
  const struct {
    const char* query;
    bool found;
  } cases[] = {
      {"plan", true},     {"PLA", true},     {"offs", true},  {"ffsite", false},
      {"plan off", true}, {"plan x", false}, {"#deep", true}, {"#plan", false},
      {"wor", true},      {"café", true},    {"", false},
  };
  for (const auto& c : cases) {
    // Terms match from the start of a word, and each has to be found, so "plan x" fails. "wor" is
    // found through the label "Deep work", while "#plan" fails because the word is only in the
    // text. A query without terms matches nothing.
    EXPECT_EQ(matches("Plan the offsite at the cafe", labels, parse_query(c.query)), c.found)
        << c.query;
  }
  EXPECT_TRUE(matches_words("Today today due", parse_query("tod")));
  // There are no labels to look in here, so a labelled term can't match.
  EXPECT_FALSE(matches_words("Today", parse_query("#tod")));
}

TEST(SearchText, SnippetsShowWhereTheWordsAre) {
  // The search ignores the accent, but the snippet shows the text's own spelling, with the
  // Markdown stars removed.
  EXPECT_EQ(snippet("Book a **room** near the café", parse_query("cafe")),
            "Book a room near the café");
  EXPECT_EQ(snippet("nothing here", parse_query("cafe")), "");
  // A labelled term points at no place in the text, so there is nothing to show.
  EXPECT_EQ(snippet("plan", parse_query("#plan")), "");

  std::string body;
  for (int i = 0; i < 60; ++i) body += "word" + std::to_string(i) + " ";
  body += "needle and then more words";
  for (int i = 0; i < 60; ++i) body += " tail" + std::to_string(i);
  const auto cut = snippet(body, parse_query("needl"));
  EXPECT_TRUE(cut.starts_with("…word")) << cut;
  EXPECT_TRUE(cut.ends_with("…")) << cut;
  EXPECT_NE(cut.find("needle and then"), std::string::npos) << cut;
  // The limit counts bytes of text; the ellipsis at each end comes on top.
  EXPECT_LE(cut.size(), kSnippetLength + 2 * std::string("…").size());
  // Cut between words, never inside one.
  const auto inner = cut.substr(std::string("…").size(), cut.size() - 2 * std::string("…").size());
  // A cut inside a word would leave a fragment such as "rd41" at the front.
  EXPECT_TRUE(inner.starts_with("word")) << inner;
  EXPECT_NE(inner.back(), ' ') << inner;
}

}  // namespace
}  // namespace tuvo::domain::search
