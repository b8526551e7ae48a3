/*
 * Splits UTF-8 text into words, folds case and Latin diacritics away, and compares words by
 * prefix. decode() is the base: words_of() walks text with it to find the byte ranges of words,
 * and fold() to rewrite it character by character. parse_query() keeps terms as typed, so
 * matches(), matches_words() and snippet() each fold them again. Both sides of a comparison must
 * be folded first, since starts_a_word() compares plain bytes. The functions share only constant
 * tables.
 */
#include "domain/search/search_text.hpp"

#include <algorithm>
#include <array>

#include "domain/notes/note_text.hpp"

namespace tuvo::domain::search {

namespace {

// The defaults describe a failed decode: size 1 lets a scanning loop that adds `size` step past a
// bad byte and still move forward.
struct CodePoint {
  char32_t value = 0;
  std::size_t size = 1;
  bool valid = false;
};

// The code point at `at` (which must be inside `s`); an invalid sequence is one invalid byte.
CodePoint decode(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t size = 0;
  char32_t value = 0;
  // The lead byte's high bits give the length, its low bits the top of the value. For C3 A9, size
  // is 2 and value starts at 3; the loop below then makes (3 << 6) | 0x29, U+00E9.
  if ((lead & 0xE0) == 0xC0) {
    size = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    size = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    size = 4;
    value = lead & 0x07;
  } else {
    return {};
  }
  if (at + size > s.size()) return {};
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {};
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // Indexed by size: the smallest value that needs that many bytes. It rejects overlong forms,
  // such as C0 80, which has a well-formed bit pattern but gives 0, below 0x80.
  static constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[size] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {};
  }
  return {value, size, true};
}

void encode(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

struct Range {
  char32_t first;
  char32_t last;
};

// Characters between words beyond ASCII (PostgreSQL's search_fold() has the same list).
constexpr std::array<Range, 15> kSeparators = {{
    {0x00A0, 0x00BF},
    {0x00D7, 0x00D7},
    {0x00F7, 0x00F7},
    {0x2000, 0x206F},
    {0x2190, 0x2BFF},
    {0x3000, 0x303F},
    {0xFE10, 0xFE1F},
    {0xFE30, 0xFE4F},
    {0xFF01, 0xFF0F},
    {0xFF1A, 0xFF20},
    {0xFF3B, 0xFF40},
    {0xFF5B, 0xFF65},
    {0x1F000, 0x1FAFF},
    {0xFFFD, 0xFFFD},
    {0xFEFF, 0xFEFF},
}};

// Combining marks are not in kSeparators and so count as word characters; a letter followed by a
// separate accent stays within one word.
bool is_word_char(const CodePoint& cp) {
  if (!cp.valid) return false;
  const char32_t c = cp.value;
  if (c < 0x80) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  return std::none_of(kSeparators.begin(), kSeparators.end(),
                      [c](const Range& r) { return c >= r.first && c <= r.last; });
}

bool is_combining_mark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

// The base letters of U+00C0…U+017F that decompose into a letter and marks ('.': none).
constexpr std::string_view kLatinBase =
    "aaaaaa.ceeeeiiii.nooooo..uuuuy.."   // U+00C0
    "aaaaaa.ceeeeiiii.nooooo..uuuuy.y"   // U+00E0
    "aaaaaaccccccccdd..eeeeeeeeeegggg"   // U+0100
    "gggghh..iiiiiiiii...jjkk.llllll."   // U+0120
    "...nnnnnn...oooooo..rrrrrrssssss"   // U+0140
    "sstttt..uuuuuuuuuuuuwwyyyzzzzzz.";  // U+0160

// The parity of upper case flips between the ranges: U+0141 is upper case at an odd value, U+0152
// at an even one. U+0178 is not covered, but it has a base letter in kLatinBase, so fold_into()
// returns before asking about it.
bool is_upper_latin(char32_t c) {
  if (c >= 0x00C0 && c <= 0x00DE) return c != 0x00D7;
  const bool even = c % 2 == 0;
  return (c >= 0x0100 && c <= 0x0137 && even) || (c >= 0x0139 && c <= 0x0148 && !even) ||
         (c >= 0x014A && c <= 0x0177 && even) || (c >= 0x0179 && c <= 0x017E && !even);
}

void fold_into(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return;
  }
  // Dropping the mark makes "e" followed by U+0301 fold to the same "e" as the single character
  // U+00E9.
  if (is_combining_mark(c)) return;
  if (c >= 0x00C0 && c <= 0x017F) {
    const char base = kLatinBase[c - 0x00C0];
    if (base != '.') {
      out += base;
      return;
    }
    // Letters without a base are still lower-cased: U+00C6 becomes U+00E6 by adding 0x20, U+0141
    // becomes U+0142 by adding 1.
    if (is_upper_latin(c)) c += c < 0x0100 ? 0x20 : 1;
  }
  encode(out, c);
}

// The words of UTF-8 text, with their byte offsets.
struct Word {
  std::size_t begin;
  std::size_t end;
};

// The half-open offsets hold only for the text passed in. Ranges found in folded text do not fit
// the original, because folding can shorten it: U+00E9 goes from two bytes to one.
std::vector<Word> words_of(std::string_view text) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::vector<Word> out;
  std::size_t start = kNone;
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = decode(text, i);
    if (is_word_char(cp)) {
      if (start == kNone) start = i;
    } else if (start != kNone) {
      out.push_back({start, i});
      start = kNone;
    }
    i += cp.size;
  }
  if (start != kNone) out.push_back({start, text.size()});
  return out;
}

// An empty term would match any text that has a word, which is why parse_query() drops words made
// only of marks: they fold to nothing.
bool starts_a_word(std::string_view folded_text, std::string_view folded_term) {
  for (const auto& w : words_of(folded_text)) {
    if (folded_text.substr(w.begin, w.end - w.begin).starts_with(folded_term)) return true;
  }
  return false;
}

// `text` cut to at most `max_bytes`, at the end of a whole character.
std::string_view whole_characters(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // text[end] is the first byte left out; if it is a continuation byte, the cut would split a
  // character. With a limit of 64 and a two-byte character at bytes 63 and 64, end moves back to
  // 63.
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool only_marks(std::string_view word) {
  for (std::size_t i = 0; i < word.size();) {
    const auto cp = decode(word, i);
    if (!is_combining_mark(cp.value)) return false;
    i += cp.size;
  }
  return true;
}

// The byte offset `count` code points before (negative) or after `at`.
std::size_t step_code_points(std::string_view s, std::size_t at, long count) {
  while (count < 0 && at > 0) {
    --at;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    ++count;
  }
  while (count > 0 && at < s.size()) {
    at += decode(s, at).size;
    --count;
  }
  return std::min(at, s.size());
}

}  // namespace

std::vector<Term> parse_query(std::string_view query) {
  std::vector<Term> out;
  std::vector<std::string> seen;
  const auto words = words_of(query);
  for (const auto& w : words) {
    // The limit counts kept terms, so repeated words do not use it up. Once it is reached, the
    // rest of the query is not read, even if it repeats a label-only term as a plain word.
    if (out.size() == kMaxTerms) break;
    const auto text = whole_characters(query.substr(w.begin, w.end - w.begin), kMaxTermBytes);
    if (only_marks(text)) continue;
    // The marker is itself a separator, so it sits just before the word. It counts only at the
    // start of the query or after a space or tab: "a#work" and "##work" both give a plain "work".
    const bool marked = w.begin > 0 && (query[w.begin - 1] == '#' || query[w.begin - 1] == '@') &&
                        (w.begin == 1 || query[w.begin - 2] == ' ' || query[w.begin - 2] == '\t');
    auto folded = fold(text);
    // `seen` and `out` grow together, so an index into one finds the same word in the other.
    const auto duplicate = std::find(seen.begin(), seen.end(), folded);
    if (duplicate != seen.end()) {
      // The same word typed twice counts once; as a plain word if it was once written plainly.
      if (!marked) out[static_cast<std::size_t>(duplicate - seen.begin())].label_only = false;
      continue;
    }
    seen.push_back(std::move(folded));
    out.push_back({std::string(text), marked});
  }
  return out;
}

std::string fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = decode(text, i);
    if (cp.valid) {
      fold_into(out, cp.value);
    } else {
      // A space keeps the words on either side of a bad byte apart, as words_of() does in unfolded
      // text.
      out += ' ';
    }
    i += cp.size;
  }
  return out;
}

bool matches(std::string_view text, const std::vector<std::string>& labels,
             const std::vector<Term>& terms) {
  if (terms.empty()) return false;
  const auto folded = fold(text);
  std::vector<std::string> folded_labels;
  for (const auto& label : labels) folded_labels.push_back(fold(label));
  return std::all_of(terms.begin(), terms.end(), [&](const Term& term) {
    const auto t = fold(term.text);
    const bool in_labels = std::any_of(folded_labels.begin(), folded_labels.end(),
                                       [&](const std::string& l) { return starts_a_word(l, t); });
    return in_labels || (!term.label_only && starts_a_word(folded, t));
  });
}

bool matches_words(std::string_view text, const std::vector<Term>& terms) {
  const auto folded = fold(text);
  bool any = false;
  for (const auto& term : terms) {
    // Label-only terms are passed over, so a query of nothing but labels ends with `any` still
    // false.
    if (term.label_only) continue;
    if (!starts_a_word(folded, fold(term.text))) return false;
    any = true;
  }
  return any;
}

std::string snippet(std::string_view body, const std::vector<Term>& terms) {
  std::vector<std::string> wanted;
  for (const auto& term : terms) {
    if (!term.label_only) wanted.push_back(fold(term.text));
  }
  if (wanted.empty()) return {};
  const auto plain = notes::plain_text_of(body, 64 * 1024);
  // Words are located in the unfolded text and folded one by one, so their offsets can be used to
  // cut `plain`.
  const auto words = words_of(plain);
  const auto hit = std::find_if(words.begin(), words.end(), [&](const Word& w) {
    const auto word = fold(std::string_view(plain).substr(w.begin, w.end - w.begin));
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](const std::string& t) { return word.starts_with(t); });
  });
  if (hit == words.end()) return {};

  // Some words of context before the hit, starting at a word.
  std::size_t begin = step_code_points(plain, hit->begin, -40);
  // begin may have landed inside a word, so it moves to the next word start. The range searched
  // includes the hit, which never starts before begin, so `next` can be dereferenced.
  if (begin > 0) {
    const auto next =
        std::find_if(words.begin(), hit + 1, [&](const Word& w) { return w.begin >= begin; });
    begin = next->begin;
  }
  // About the snippet's length from there, ending after a word.
  std::size_t end = step_code_points(plain, begin, static_cast<long>(kSnippetLength));
  if (end < plain.size()) {
    const auto last = std::find_if(words.rbegin(), words.rend(),
                                   [&](const Word& w) { return w.end <= end && w.begin >= begin; });
    // Words before the hit end at or before its start, so this accepts the cut only when the hit
    // stays in. If the hit is too long for the window, end stays inside it.
    if (last != words.rend() && last->end > hit->begin) end = last->end;
  }
  std::string out;
  if (begin > 0) out += "…";
  out += plain.substr(begin, end - begin);
  if (end < plain.size()) out += "…";
  return out;
}

}  // namespace tuvo::domain::search
