#pragma once
// The text rules of search: how typed text becomes the words looked for, how text is folded for
// comparing in process (the databases' indexes fold what they store themselves), whether a text
// matches, and the snippet shown under a result.
//
// Words are runs of letters and digits: ASCII punctuation, the Latin-1 and general punctuation
// marks, arrows and symbols, CJK punctuation and emoji separate them (the same set PostgreSQL's
// search_fold() blanks out, and close to SQLite's unicode61 tokenizer). Every word looked for
// matches the start of a word, so text typed so far finds what it begins.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain::search {

// One word looked for: as typed (case and diacritics as given), and whether it was written as a
// label ("#work", "@waiting"), which only a label matches.
struct Term {
  std::string text;
  bool label_only = false;

  bool operator==(const Term&) const = default;
};

// A query of more words than this keeps its first ones; a longer word keeps its first bytes (whole
// characters).
inline constexpr std::size_t kMaxTerms = 8;
inline constexpr std::size_t kMaxTermBytes = 64;

// The words of typed text, in order, each once (compared folded). Bytes that are not UTF-8 count
// as separators; a word made only of combining marks is dropped.
std::vector<Term> parse_query(std::string_view query);

// Lower case with the diacritics of Latin letters removed ("Crème" → "creme"), for comparing in
// process; other characters stay as they are.
std::string fold(std::string_view text);

// True when every term is the start of a word of `text` (a label-only term: of a word of one of
// `labels`). No terms: false.
bool matches(std::string_view text, const std::vector<std::string>& labels,
             const std::vector<Term>& terms);
// True when every term that is not label-only starts a word of `text` (and there is one).
bool matches_words(std::string_view text, const std::vector<Term>& terms);

// A preview of where the terms occur in Markdown `body`: its plain text around the first word a
// term starts, cut at word boundaries to about `kSnippetLength` characters, "…" where text was
// cut. Empty when no term occurs in the body.
inline constexpr std::size_t kSnippetLength = 140;
std::string snippet(std::string_view body, const std::vector<Term>& terms);

}  // namespace tuvo::domain::search
