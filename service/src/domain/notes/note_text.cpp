/*
 * Turns Markdown bodies into plain text, reads and rewrites wikilinks, and derives folder paths,
 * labels, placeholder titles and export names. Each function works only from its arguments and
 * returns a new value; no state is kept between calls. Plain text, link listing and retitling
 * share one wikilink reader, so they agree on what counts as a link. Plain text is made line by
 * line: block marks come off first, then inline marks, and white space is collapsed once at the
 * end. Export paths normalize the folder before turning each segment into a name.
 */
#include "domain/notes/note_text.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include "util/text.hpp"

namespace tuvo::domain::notes {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The position after "[[label]]" or "[[label|target]]" starting at `at` (which holds "[["), with
// the parts; nothing when no wikilink starts there.
struct Found {
  std::size_t end = 0;
  Wikilink link;
};

// `at` may be at most `s.size()`, since `compare` throws beyond that. Near the end of the text it
// compares a shorter piece, which simply differs from "[[".
std::optional<Found> wikilink_at(std::string_view s, std::size_t at) {
  if (s.compare(at, 2, "[[") != 0) return std::nullopt;
  std::size_t j = at + 2;
  while (j < s.size() && s[j] != '[' && s[j] != ']' && s[j] != '|') ++j;
  // Refuses an empty label and an unclosed link. In "[[[a]]" the attempt at 0 stops at once on the
  // third "[", and a caller that moves on by one finds "[[a]]" at 1.
  if (j == at + 2 || j >= s.size()) return std::nullopt;
  Found found;
  found.link.label = std::string(trim(s.substr(at + 2, j - at - 2)));
  if (s[j] == '|') {
    std::size_t k = j + 1;
    while (k < s.size() && s[k] != '[' && s[k] != ']') ++k;
    // Only brackets end the target, so "[[a|b|c]]" has the target "b|c". "[[a|]]" is no link.
    if (k == j + 1 || s.compare(k, 2, "]]") != 0) return std::nullopt;
    found.link.target = std::string(trim(s.substr(j + 1, k - j - 1)));
    found.end = k + 2;
  } else {
    if (s.compare(j, 2, "]]") != 0) return std::nullopt;
    found.end = j + 2;
  }
  // Tested after trimming, so a label of blanks alone is refused too.
  if (found.link.label.empty()) return std::nullopt;
  return found;
}

// Drops the block marks at the start of a line: headings, quotes, list bullets and numbers,
// task boxes. A rule or a code fence line gives nothing.
std::string_view strip_block_marks(std::string_view line) {
  line = trim(line);
  // Must come before the bullet step: "- - -" would otherwise lose its bullets one by one and
  // leave "-" as text. The size test comes first so that `line[0]` exists.
  const bool rule =
      line.size() >= 3 &&
      std::all_of(line.begin(), line.end(), [&](char c) { return c == line[0] || c == ' '; }) &&
      (line[0] == '-' || line[0] == '*' || line[0] == '_');
  if (rule || line.starts_with("```") || line.starts_with("~~~")) return {};
  bool changed = true;
  // Marks nest, so each pass takes one off and starts again: "> - [ ] Buy milk" becomes "- [ ] Buy
  // milk", "[ ] Buy milk", then "Buy milk". Each pass that sets `changed` shortens the line, so
  // the loop ends.
  while (changed && !line.empty()) {
    changed = false;
    std::size_t n = 0;
    while (n < line.size() && line[n] == '#') ++n;
    // A heading needs a blank or the line's end after one to six "#", so "#garden" keeps its mark.
    if (n > 0 && n <= 6 && (n == line.size() || line[n] == ' ')) {
      line = trim(line.substr(n));
      changed = true;
      continue;
    }
    if (line[0] == '>') {
      line = trim(line.substr(1));
      changed = true;
      continue;
    }
    if ((line[0] == '-' || line[0] == '*' || line[0] == '+') && line.size() > 1 && line[1] == ' ') {
      line = trim(line.substr(2));
      changed = true;
      continue;
    }
    std::size_t d = 0;
    while (d < line.size() && std::isdigit(static_cast<unsigned char>(line[d]))) ++d;
    // A number needs "." or ")" and then a blank: "12) Pay rent" has d = 2 and goes on from offset
    // 4, while "3.5 km" is left alone.
    if (d > 0 && d + 1 < line.size() && (line[d] == '.' || line[d] == ')') && line[d + 1] == ' ') {
      line = trim(line.substr(d + 2));
      changed = true;
      continue;
    }
    if (line.size() >= 3 && line[0] == '[' && line[2] == ']' &&
        (line[1] == ' ' || line[1] == 'x' || line[1] == 'X')) {
      line = trim(line.substr(3));
      changed = true;
    }
  }
  return line;
}

// Inline marks: wikilinks and links become their text, images their description; emphasis,
// code and strike-through marks go.
void append_inline(std::string& out, std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    // Tried before ordinary links, because "[[" also begins with the "[" that the link step looks
    // for.
    if (auto link = wikilink_at(s, i)) {
      out += link->link.label;
      i = link->end;
      continue;
    }
    const bool image = s[i] == '!' && i + 1 < s.size() && s[i + 1] == '[';
    if (s[i] == '[' || image) {
      const std::size_t open = image ? i + 1 : i;
      const std::size_t close = s.find(']', open);
      if (close != std::string_view::npos && close + 1 < s.size() && s[close + 1] == '(') {
        const std::size_t end = s.find(')', close);
        if (end != std::string_view::npos) {
          // The link text may hold marks of its own, so it goes through the same function:
          // "[**bold**](x)" gives "bold". The piece passed on is shorter than `s`, which bounds
          // the recursion.
          append_inline(out, s.substr(open + 1, close - open - 1));
          i = end + 1;
          continue;
        }
      }
    }
    // Underscores are not among the dropped marks, so "snake_case" comes through whole.
    if (s[i] == '*' || s[i] == '`' || s[i] == '~') {
      ++i;
      continue;
    }
    out += s[i++];
  }
}

std::string collapse_space(std::string_view s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (is_space(c)) {
      // A blank is only noted here and written before the next visible character, so leading and
      // trailing white space disappears.
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// The first `n` code points of UTF-8 text.
std::string first_code_points(std::string_view s, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character; any other byte starts one. The cut falls
    // where character n + 1 starts, so a character is not split.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (count == n) return std::string(s.substr(0, i));
      ++count;
    }
  }
  return std::string(s);
}

// At most `bytes` bytes of UTF-8 text, cut before a whole character.
std::string first_bytes(std::string_view s, std::size_t bytes) {
  if (s.size() <= bytes) return std::string(s);
  // `s[cut]` exists because the text is longer than `bytes`. For "aé" (three bytes) and a limit of
  // 2, `s[2]` continues the "é", so the cut steps back to 1 and gives "a".
  std::size_t cut = bytes;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return std::string(s.substr(0, cut));
}

}  // namespace

std::string normalize_folder(std::string_view path) {
  std::string out;
  std::size_t start = 0;
  // `start` may equal the size after a trailing slash; that last segment is empty and dropped. "/
  // Work //Plans/" gives "Work/Plans".
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    const auto segment = trim(path.substr(start, end - start));
    if (!segment.empty()) {
      if (!out.empty()) out += '/';
      out += segment;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

bool at_or_under(std::string_view folder, std::string_view path) {
  if (path.empty()) return false;
  // The "/" test keeps "Workshop" from counting as under "Work".
  return folder == path ||
         (folder.size() > path.size() && folder.starts_with(path) && folder[path.size()] == '/');
}

// Relies on `folder` beginning with `from`, as only the length of `from` is used. "Work/Plans"
// moved from "Work" to "Home" gives "Home/Plans"; moved to the root it loses the leading slash and
// gives "Plans".
std::string rebase_folder(std::string_view folder, std::string_view from, std::string_view to) {
  const std::string_view rest = folder.substr(from.size());  // "" or "/…"
  if (to.empty()) return std::string(rest.empty() ? rest : rest.substr(1));
  return std::string(to) + std::string(rest);
}

std::string parent_folder(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string excerpt_of(std::string_view markdown) {
  // A code point takes at most 4 bytes in UTF-8, so 200 need at most 800. The budget of 1600
  // leaves room for white space that is collapsed afterwards.
  return first_code_points(plain_text_of(markdown, kExcerptLength * 8), kExcerptLength);
}

std::string plain_text_of(std::string_view markdown, std::size_t max_bytes) {
  std::string plain;
  std::size_t start = 0;
  // The limit is tested between lines and before collapsing, so the line that reaches it is still
  // added whole and the result can be longer than `max_bytes`.
  while (start < markdown.size() && plain.size() < max_bytes) {
    std::size_t end = markdown.find('\n', start);
    if (end == std::string_view::npos) end = markdown.size();
    const auto line = strip_block_marks(markdown.substr(start, end - start));
    if (!line.empty()) {
      append_inline(plain, line);
      // Keeps the words of neighbouring lines apart; the last one is removed by `collapse_space`.
      plain += ' ';
    }
    start = end + 1;
  }
  return collapse_space(plain);
}

std::vector<Wikilink> wikilinks_in(std::string_view markdown) {
  std::vector<Wikilink> out;
  for (std::size_t i = markdown.find("[["); i != std::string_view::npos;
       i = markdown.find("[[", i)) {
    if (auto found = wikilink_at(markdown, i)) {
      out.push_back(std::move(found->link));
      i = found->end;
    } else {
      // One step, not two, so that a link starting at the second bracket is still found.
      ++i;
    }
  }
  return out;
}

std::string retitle_wikilinks(std::string_view markdown, std::string_view old_title,
                              std::string_view replacement) {
  const std::string old_key = title_key(trim(old_title));
  std::string out;
  // `copied` is the end of the source text already dealt with. Links that stay are not copied one
  // by one; they go out with the stretch before the next match or with the tail.
  std::size_t copied = 0;
  for (std::size_t i = markdown.find("[["); i != std::string_view::npos;
       i = markdown.find("[[", i)) {
    auto found = wikilink_at(markdown, i);
    if (!found) {
      ++i;
      continue;
    }
    if (found->link.target.empty() && title_key(found->link.label) == old_key) {
      out.append(markdown.substr(copied, i - copied));
      out.append(replacement);
      copied = found->end;
    }
    i = found->end;
  }
  out.append(markdown.substr(copied));
  return out;
}

std::string wikilink_to(std::string_view title, std::string_view id, bool title_is_unique) {
  std::string label;
  for (char c : trim(title)) {
    // These characters would end or split the label when it is read back.
    if (c != '[' && c != ']' && c != '|' && c != '\n' && c != '\r') label += c;
  }
  label = std::string(trim(label));
  // A title changed by the filter no longer matches its label, so the id must carry the link:
  // "Plan [B]" becomes "[[Plan B|id]]". Worked out before the "Untitled" fallback, so an empty
  // title gets its id too.
  const bool plain = !label.empty() && label == trim(title) && title_is_unique;
  if (label.empty()) label = "Untitled";
  if (plain) return "[[" + label + "]]";
  return "[[" + label + "|" + std::string(id) + "]]";
}

std::string title_key(std::string_view title) { return to_lower_ascii(trim(title)); }

std::vector<std::string> clean_labels(const std::vector<std::string>& labels) {
  std::vector<std::string> out;
  for (const auto& label : labels) {
    std::string piece(trim(label));
    // The comparison is exact, so "Home" and "home" both stay.
    if (piece.empty() || std::find(out.begin(), out.end(), piece) != out.end()) continue;
    out.push_back(std::move(piece));
  }
  return out;
}

std::string untitled_title(const std::vector<std::string>& taken) {
  std::set<long long> used;
  for (const auto& title : taken) {
    const auto text = trim(title);
    if (!text.starts_with("Untitled ")) continue;
    const auto digits = text.substr(9);
    // Twelve digits fit in a `long long`, so `stoll` cannot overflow. Numbers with a leading zero
    // are passed over because this function does not write them.
    if (digits.empty() || digits.size() > 12 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      continue;
    }
    used.insert(std::stoll(std::string(digits)));
  }
  // The first gap is taken: with 1 and 3 in use the result is "Untitled 2".
  long long n = 1;
  while (used.contains(n)) ++n;
  return "Untitled " + std::to_string(n);
}

std::string export_name(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool refused = u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' ||
                         c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
    out += refused ? '-' : c;
  }
  // `view` looks into `out`, so `out` must stay unchanged while it is used.
  std::string_view view = trim(out);
  while (!view.empty() && view.front() == '.') view.remove_prefix(1);
  // Trailing dots and blanks come off after the cut, because cutting at 120 bytes can leave one at
  // the end. "..." is used up by the leading-dot step and gives "Untitled".
  std::string cut = first_bytes(trim(view), 120);
  while (!cut.empty() && (cut.back() == '.' || cut.back() == ' ')) cut.pop_back();
  return cut.empty() ? std::string("Untitled") : cut;
}

}  // namespace tuvo::domain::notes

namespace tuvo::domain::notes {

// An empty excerpt counts as blank, since `all_of` holds for an empty range.
bool is_blank_excerpt(std::string_view excerpt) {
  constexpr std::string_view kMarks = "#>*-_`~[]().|=";
  return std::all_of(excerpt.begin(), excerpt.end(),
                     [&](char c) { return is_space(c) || kMarks.find(c) != kMarks.npos; });
}

// The result has one path for each item, in the same order, so callers can match them by index.
std::vector<std::string> export_paths(const std::vector<ExportItem>& items) {
  std::vector<std::string> out;
  std::set<std::string> taken;
  for (const auto& item : items) {
    std::string dir;
    const auto folder = normalize_folder(item.folder);
    std::size_t start = 0;
    // A note at the root skips the loop; otherwise `export_name` would turn the empty folder into
    // "Untitled".
    while (!folder.empty() && start <= folder.size()) {
      const auto slash = folder.find('/', start);
      const auto end = slash == std::string::npos ? folder.size() : slash;
      dir += export_name(std::string_view(folder).substr(start, end - start)) + "/";
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    const auto base = dir + export_name(item.title);
    std::string path = base + ".md";
    // The whole path is compared, numbered ones included, so a title that is itself "Plan (2)"
    // cannot clash with a number given earlier. "Plan" and "plan" in one folder give "Plan.md" and
    // "plan (2).md".
    for (int n = 2; taken.contains(to_lower_ascii(path)); ++n) {
      path = base + " (" + std::to_string(n) + ").md";
    }
    taken.insert(to_lower_ascii(path));
    out.push_back(std::move(path));
  }
  return out;
}

}  // namespace tuvo::domain::notes
