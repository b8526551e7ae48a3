/*
 * Plans an import in two passes. The first takes each file on its own: the path gives folder and
 * title, the source and extension decide whether and how the content is read, and the result is
 * cleaned and cut to the limits. The second pass starts only when the notes are known, because a
 * link may name a note that comes later in the file list: it indexes them by title, path and alias
 * and rewrites the links of the Markdown ones. Link rewriting and tag scanning both walk the text
 * from left to right beside a CodeMap, so that code passes through unchanged.
 */
#include "domain/imports/note_files.hpp"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "domain/imports/front_matter.hpp"
#include "domain/imports/html_markdown.hpp"
#include "domain/imports/import_dates.hpp"
#include "domain/notes/note_text.hpp"
#include "util/text.hpp"

namespace tuvo::domain::imports {

namespace {

// The units differ: content and folder are limited in bytes, as cut counts them, a label by
// utf8_length, and the title limit is multiplied by four in clean_title before it is used as
// bytes.
constexpr std::size_t kMaxTitle = 500;
constexpr std::size_t kMaxContent = 4'000'000;
constexpr std::size_t kMaxFolder = 1000;
constexpr std::size_t kMaxLabel = 100;
constexpr std::size_t kMaxLabels = 100;

// Other is the kind that plan_note_import skips and counts.
enum class Kind { Markdown, Text, Html, Other };

struct Located {
  std::vector<std::string> folders;  // path segments before the file name
  std::string name;                  // the file name
  std::string stem;                  // the name without its extension
  std::string extension;             // lower case, without the dot
};

// Backslashes count as separators too, so Windows paths split the same way. Empty, "." and ".."
// segments are dropped, not resolved: "a/../b.md" gives the folder "a" and the name "b.md". A path
// with nothing left returns an empty name, which hidden() then rejects.
Located locate(std::string_view raw_path) {
  std::string path{raw_path};
  std::replace(path.begin(), path.end(), '\\', '/');
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    std::string segment{trim(std::string_view(path).substr(start, end - start))};
    if (!segment.empty() && segment != "." && segment != "..") segments.push_back(segment);
    // After the last segment, end equals path.size(), so start passes the size and the loop ends.
    start = end + 1;
  }
  Located out;
  if (segments.empty()) return out;
  out.name = segments.back();
  segments.pop_back();
  out.folders = std::move(segments);
  const auto dot = out.name.rfind('.');
  // Only the last dot splits the name: "v1.2.md" has the stem "v1.2". A dot at the very start does
  // not count, so ".env" would be all stem.
  if (dot != std::string::npos && dot > 0) {
    out.stem = out.name.substr(0, dot);
    out.extension = to_lower_ascii(out.name.substr(dot + 1));
  } else {
    out.stem = out.name;
  }
  return out;
}

// Calling front() on a folder relies on locate never storing an empty segment.
bool hidden(const Located& file) {
  if (file.name.empty() || file.name.front() == '.') return true;
  return std::any_of(file.folders.begin(), file.folders.end(),
                     [](const std::string& s) { return s.front() == '.' || s == "__MACOSX"; });
}

// Obsidian notes are Markdown only; a text or HTML file in a vault is treated as an attachment and
// skipped. The other two sources accept all three kinds.
Kind kind_of(NoteSource source, std::string_view ext) {
  const bool markdown = ext == "md" || ext == "markdown";
  const bool text = ext == "txt" || ext == "text";
  const bool html = ext == "html" || ext == "htm";
  switch (source) {
    case NoteSource::Obsidian:
      return markdown ? Kind::Markdown : Kind::Other;
    case NoteSource::Apple:
    case NoteSource::OneNote:
      if (markdown) return Kind::Markdown;
      if (text) return Kind::Text;
      if (html) return Kind::Html;
      return Kind::Other;
  }
  return Kind::Other;
}

// At most `max` bytes of whole UTF-8 characters.
std::string cut(std::string text, std::size_t max) {
  if (text.size() <= max) return text;
  // text[end] is the first byte to be dropped. While it is a continuation byte, the cut would
  // split a character, so it moves back: "aé" is three bytes, and with max 2 the result is "a".
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// Line breaks and tabs become spaces so that the title stays on one line. The cap is 2000 bytes,
// room for 500 characters of four bytes each, so a title in plain ASCII can be longer than 500
// characters.
std::string clean_title(std::string title) {
  for (char& c : title) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return cut(std::string(trim(title)), kMaxTitle * 4);
}

// Code spans and fenced blocks are left as they are: these tell where they are.
struct CodeMap {
  // Records byte offsets, so they hold only for the exact text given here. Inside a fence each
  // line is a range of its own without its newline, and a fence that is not closed runs to the end
  // of the text.
  explicit CodeMap(std::string_view text) {
    bool fenced = false;
    std::string fence;
    std::size_t pos = 0;
    while (pos <= text.size()) {
      auto end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      const auto line = text.substr(pos, end - pos);
      const auto t = trim(line);
      const bool is_fence = t.starts_with("```") || t.starts_with("~~~");
      if (fenced) {
        ranges.emplace_back(pos, end);
        // The closing marker must be of the same sort as the opening one, so a "~~~" line within a
        // "```" block is still code.
        if (is_fence && t.starts_with(fence)) fenced = false;
      } else if (is_fence) {
        fenced = true;
        fence = std::string(t.substr(0, 3));
        ranges.emplace_back(pos, end);
      } else {
        // Inline code spans on this line.
        for (std::size_t i = 0; i < line.size(); ++i) {
          if (line[i] != '`') continue;
          std::size_t run = i;
          while (run < line.size() && line[run] == '`') ++run;
          // A span is closed by the next run of as many backticks on the same line. In "a `b` c"
          // the run starts at 2 and the close is at 4, so the range is 2 to 5, ticks included.
          const auto ticks = line.substr(i, run - i);
          const auto close = line.find(ticks, run);
          if (close == std::string_view::npos) {
            // Without a close the whole run is plain text. Stepping over all of it keeps its later
            // backticks from being tried as a shorter opening.
            i = run - 1;
            continue;
          }
          ranges.emplace_back(pos + i, pos + close + ticks.size());
          i = close + ticks.size() - 1;
        }
      }
      pos = end + 1;
    }
  }
  // The end of the code range holding `at`, or 0 when `at` is outside code. Callers ask in
  // ascending order of `at`.
  std::size_t code_end(std::size_t at) {
    while (next < ranges.size() && ranges[next].second <= at) ++next;
    // The loop above leaves only ranges that end after `at`, so a returned end is at least 1 and 0
    // is free to mean "outside".
    if (next < ranges.size() && at >= ranges[next].first) return ranges[next].second;
    return 0;
  }
  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // in text order
  // Moves forward only, which keeps a whole pass linear. A CodeMap therefore serves one pass over
  // the text; a second pass needs a new one.
  std::size_t next = 0;
};

// Bytes from 0x80 up are accepted so that letters outside ASCII, which take several bytes in
// UTF-8, do not end a tag. The slash allows nested tags.
bool tag_char(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '-' || c == '/' || c >= 0x80;
}

struct Entry {
  std::size_t index;     // into the plan's notes
  std::string path_key;  // "folder/title", lower case
};

// Finds the note that a link means. It stores positions, not notes, so find() must be given the
// same vector, in the same order, that add() was fed from.
class LinkIndex {
 public:
  // Duplicates are treated differently in each map: a title keeps all its notes in the order
  // added, a path keeps the last one, and an alias keeps the first.
  void add(const NotePlan& note, std::size_t index, const std::vector<std::string>& aliases) {
    const auto key = notes::title_key(note.title);
    by_title_[key].push_back(index);
    by_path_[notes::title_key(note.folder.empty() ? note.title : note.folder + "/" + note.title)] =
        index;
    for (const auto& alias : aliases) by_alias_.emplace(notes::title_key(alias), index);
  }

  // The note a link target names, seen from a note in `from_folder`.
  std::optional<std::size_t> find(std::string_view target, const std::vector<NotePlan>& notes,
                                  std::string_view from_folder, bool& via_alias) const {
    via_alias = false;
    std::string t{trim(target)};
    if (to_lower_ascii(t).ends_with(".md")) t.resize(t.size() - 3);
    const auto key = notes::title_key(t);
    if (key.empty()) return std::nullopt;
    // A target with a slash is looked up as a path only, never as a title or alias.
    if (t.find('/') != std::string::npos) {
      const auto it = by_path_.find(key);
      if (it != by_path_.end()) return it->second;
      // A path relative to a folder further down: match its end.
      for (const auto& [path, index] : by_path_) {
        // The character before the match must be a slash, so "sub/note" finds "vault/sub/note" but
        // not "mysub/note".
        if (path.size() > key.size() && path.ends_with(key) &&
            path[path.size() - key.size() - 1] == '/') {
          return index;
        }
      }
      return std::nullopt;
    }
    // Real titles come before aliases. Among notes of the same title, one in the linking note's
    // own folder wins, otherwise the one added first.
    if (const auto it = by_title_.find(key); it != by_title_.end()) {
      for (const auto index : it->second) {
        if (notes[index].folder == from_folder) return index;
      }
      return it->second.front();
    }
    if (const auto it = by_alias_.find(key); it != by_alias_.end()) {
      via_alias = true;
      return it->second;
    }
    return std::nullopt;
  }

  // Tells whether the title alone is enough to name the note; if not, rewrite_links writes the id
  // into the link.
  bool unique_title(const NotePlan& note) const {
    const auto it = by_title_.find(notes::title_key(note.title));
    return it != by_title_.end() && it->second.size() == 1;
  }

 private:
  std::unordered_map<std::string, std::vector<std::size_t>> by_title_;
  std::unordered_map<std::string, std::size_t> by_path_;
  std::unordered_map<std::string, std::size_t> by_alias_;
};

// Removes the characters that would end or split a "[[text|id]]" link, so "a|b]" becomes "ab".
std::string label_text(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '[' && c != ']' && c != '|' && c != '\n' && c != '\r') out += c;
  }
  return std::string(trim(out));
}

// Asked only after no note was found. An imported note titled "v1.2" is thus still linked,
// although "2" would pass as an extension here.
bool is_file_reference(std::string_view target) {
  const auto slash = target.rfind('/');
  const auto name = slash == std::string_view::npos ? target : target.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const auto ext = to_lower_ascii(name.substr(dot + 1));
  return ext != "md" && ext.size() <= 5 &&
         std::all_of(ext.begin(), ext.end(), [](char c) { return std::isalnum(c); });
}

// Rewrites Obsidian's links of one note.
std::string rewrite_links(std::string_view text, const NotePlan& self,
                          const std::vector<NotePlan>& notes, const LinkIndex& index) {
  // The output is built apart from the input, so the offsets in the map stay right however much
  // longer or shorter the links become.
  CodeMap code(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (const auto end = code.code_end(i)) {
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    // i is below text.size(), so i + 1 is at most the size and compare() accepts it even on the
    // last character.
    const bool embed = text[i] == '!' && text.compare(i + 1, 2, "[[") == 0;
    const std::size_t open = embed ? i + 1 : i;
    if (text.compare(open, 2, "[[") == 0) {
      const auto close = text.find("]]", open + 2);
      const auto newline = text.find('\n', open + 2);
      // The closing brackets must be on the same line; otherwise the "[[" is copied as ordinary
      // text.
      if (close != std::string_view::npos &&
          (newline == std::string_view::npos || close < newline)) {
        const auto inner = text.substr(open + 2, close - open - 2);
        const auto bar = inner.find('|');
        // Without a bar, substr(0, npos) takes it all. "Plans/Trip#Costs|see here" splits into the
        // target "Plans/Trip", the heading "Costs" and the shown text "see here".
        std::string target{trim(inner.substr(0, bar))};
        const std::string shown =
            bar == std::string_view::npos ? std::string{} : label_text(inner.substr(bar + 1));
        std::string heading;
        if (const auto hash = target.find('#'); hash != std::string::npos) {
          heading = std::string(trim(std::string_view(target).substr(hash + 1)));
          // A block reference means nothing to a reader, so it is dropped and the label falls back
          // to the alias or title.
          if (!heading.empty() && heading.front() == '^') heading.clear();  // a block reference
          target = std::string(trim(std::string_view(target).substr(0, hash)));
        }
        bool via_alias = false;
        // "[[#Heading]]" points into its own note and has no target. It is not looked up and ends
        // in the last branch, which copies it unchanged.
        const auto found = target.empty() ? std::optional<std::size_t>{}
                                          : index.find(target, notes, self.folder, via_alias);
        if (found) {
          const auto& note = notes[*found];
          // The label is the first of these that is not empty: the shown text, title and heading,
          // the alias as it was written, the title. "[[Trip#Costs]]" gives "Trip > Costs". The "!"
          // of an embed is not written, so an embed becomes a plain link.
          std::string label = shown;
          if (label.empty() && !heading.empty()) label = note.title + " > " + heading;
          if (label.empty() && via_alias) label = label_text(target);
          if (label.empty()) label = note.title;
          label = label_text(label);
          // The short form needs a title that is unique and survives label_text unchanged. A title
          // with a bracket or bar differs from its cleaned label and so gets the form with the id.
          if (label == note.title && index.unique_title(note)) {
            out += notes::wikilink_to(note.title, note.id, true);
          } else {
            out += "[[" + (label.empty() ? std::string("Untitled") : label) + "|" + note.id + "]]";
          }
        } else if (is_file_reference(target)) {
          const auto slash = target.rfind('/');
          out += missing_attachment_marker(slash == std::string::npos ? target
                                                                      : target.substr(slash + 1));
        } else if (!target.empty()) {
          const auto slash = target.rfind('/');
          const auto title =
              label_text(slash == std::string::npos ? target : target.substr(slash + 1));
          out += "[[" + title + "]]";
        } else {
          out.append(text.substr(i, close + 2 - i));
        }
        i = close + 2;
        continue;
      }
    }
    // A Markdown picture with a relative address: the file is not part of the import.
    if (text[i] == '!' && text.compare(i + 1, 1, "[") == 0) {
      // "![plan](img/a.png)" becomes a marker for "a.png". The address must close on the same
      // line, as with links.
      const auto close = text.find("](", i + 2);
      const auto newline = text.find('\n', i + 2);
      if (close != std::string_view::npos &&
          (newline == std::string_view::npos || close < newline)) {
        const auto end = text.find(')', close + 2);
        if (end != std::string_view::npos && (newline == std::string_view::npos || end < newline)) {
          const auto address = trim(text.substr(close + 2, end - close - 2));
          const auto lower = to_lower_ascii(address);
          // These addresses do not depend on a file next to the note. Such a picture falls through
          // and is copied as it is.
          const bool remote = lower.starts_with("http://") || lower.starts_with("https://") ||
                              lower.starts_with("data:") || lower.starts_with("/api/");
          if (!remote && !address.empty()) {
            const auto slash = address.rfind('/');
            std::string name{slash == std::string_view::npos ? address : address.substr(slash + 1)};
            out += missing_attachment_marker(name);
            i = end + 1;
            continue;
          }
        }
      }
    }
    out += text[i];
    ++i;
  }
  return out;
}

// Labels that are too long are dropped, not cut. Of "Work" and "work" the first spelling is kept.
// The order matters when the limit is reached: front matter tags come before inline ones and so
// are kept first.
std::vector<std::string> bounded_labels(std::vector<std::string> labels) {
  std::vector<std::string> out;
  std::set<std::string> keys;
  for (auto& label : labels) {
    std::string l{trim(label)};
    if (l.empty() || utf8_length(l) > kMaxLabel) continue;
    if (!keys.insert(to_lower_ascii(l)).second) continue;
    out.push_back(std::move(l));
    if (out.size() == kMaxLabels) break;
  }
  return out;
}

// The Apple exporter's body repeats the note's title as its first line.
std::string without_title_line(std::string text, std::string_view title) {
  // Heading and bold marks are stripped from the first line before comparing, so "# **Shopping**"
  // matches the title "Shopping". If it does not match, the text is returned whole; if it does,
  // the blank lines after it go as well.
  const auto end = text.find('\n');
  std::string_view first = std::string_view(text).substr(0, end);
  first = trim(first);
  while (!first.empty() && (first.front() == '#' || first.front() == '*' || first.front() == ' ')) {
    first.remove_prefix(1);
  }
  while (!first.empty() && (first.back() == '*' || first.back() == ' ')) first.remove_suffix(1);
  if (first != trim(title)) return text;
  if (end == std::string::npos) return {};
  std::string rest = text.substr(end + 1);
  while (!rest.empty() && (rest.front() == '\n' || rest.front() == '\r')) rest.erase(0, 1);
  return rest;
}

}  // namespace

std::optional<NoteSource> parse_note_source(std::string_view name) {
  if (name == "obsidian") return NoteSource::Obsidian;
  if (name == "apple") return NoteSource::Apple;
  if (name == "onenote") return NoteSource::OneNote;
  return std::nullopt;
}

// Tags come back in text order and may repeat; bounded_labels removes the duplicates for the
// import.
std::vector<std::string> inline_tags(std::string_view markdown) {
  std::vector<std::string> out;
  CodeMap code(markdown);
  for (std::size_t i = 0; i < markdown.size(); ++i) {
    if (const auto end = code.code_end(i)) {
      // The loop's ++i then lands exactly on the end of the code range.
      i = end - 1;
      continue;
    }
    if (markdown[i] != '#') continue;
    // A tag starts the text or follows white space, "(" or ",". This keeps "page#part" from giving
    // a tag, and "#a#b" gives only "a".
    if (i > 0 && !std::isspace(static_cast<unsigned char>(markdown[i - 1])) &&
        markdown[i - 1] != '(' && markdown[i - 1] != ',') {
      continue;
    }
    std::size_t j = i + 1;
    while (j < markdown.size() && tag_char(static_cast<unsigned char>(markdown[j]))) ++j;
    const auto tag = markdown.substr(i + 1, j - i - 1);
    // all_of is true for an empty tag, as in the "# " of a heading, hence the separate empty test
    // below. "#2024" is refused, "#2024/q1" is accepted.
    const bool numeric = std::all_of(
        tag.begin(), tag.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!tag.empty() && !numeric && tag.front() != '/') out.emplace_back(tag);
    i = j > i ? j - 1 : i;
  }
  return out;
}

NoteImport plan_note_import(NoteSource source, const std::vector<NoteFile>& files,
                            const std::function<std::string()>& new_id, const Zone& zone) {
  NoteImport out;
  // aliases and kinds run parallel to out.notes. A skipped file adds to none of the three, so one
  // index means the same note in each.
  std::vector<std::vector<std::string>> aliases;
  std::vector<Kind> kinds;
  for (const auto& file : files) {
    const auto located = locate(file.path);
    const auto kind = hidden(located) ? Kind::Other : kind_of(source, located.extension);
    if (kind == Kind::Other) {
      ++out.skipped;
      continue;
    }
    NotePlan note;
    note.id = new_id();
    std::string folder;
    for (const auto& segment : located.folders) folder += (folder.empty() ? "" : "/") + segment;
    note.folder = cut(notes::normalize_folder(folder), kMaxFolder);
    note.title = clean_title(located.stem);
    std::vector<std::string> note_aliases;
    std::string content;
    switch (kind) {
      case Kind::Markdown: {
        auto split = split_front_matter(file.content);
        content = std::move(split.body);
        if (split.front_matter) {
          auto& fm = *split.front_matter;
          note.labels = fm.tags;
          note_aliases = fm.aliases;
          if (fm.created) note.created_at = flexible_instant(*fm.created, zone);
          // The block goes back on top only if it holds properties that were not read into the
          // plan; otherwise it would repeat the labels and date.
          if (fm.has_other_keys) content = fm.block + "\n" + content;
        }
        if (source == NoteSource::Obsidian) {
          for (auto& tag : inline_tags(content)) note.labels.push_back(std::move(tag));
        }
        break;
      }
      case Kind::Html: {
        auto converted = html_to_markdown(file.content);
        content = std::move(converted.markdown);
        // OneNote's HTML carries the page title, which replaces the one from the file name. If it
        // is empty once cleaned, "Untitled" is set further down.
        if (source == NoteSource::OneNote && converted.title) {
          note.title = clean_title(*converted.title);
        }
        break;
      }
      // Other was skipped above and does not get here; it is listed to keep the switch complete.
      case Kind::Text:
      case Kind::Other:
        content = file.content;
        break;
    }
    // Must run before the "Untitled" fallback, so that the first line is compared with the title
    // the file gave and not with a made-up one.
    if (source == NoteSource::Apple) content = without_title_line(std::move(content), note.title);
    if (note.title.empty()) note.title = "Untitled";
    note.content = cut(std::move(content), kMaxContent);
    note.labels = bounded_labels(std::move(note.labels));
    out.notes.push_back(std::move(note));
    aliases.push_back(std::move(note_aliases));
    kinds.push_back(kind);
  }
  // Links: every note's links, resolved against the whole import.
  LinkIndex index;
  // The index must be complete before the first rewrite, as the first note may link to the last.
  for (std::size_t i = 0; i < out.notes.size(); ++i) index.add(out.notes[i], i, aliases[i]);
  for (std::size_t i = 0; i < out.notes.size(); ++i) {
    if (kinds[i] != Kind::Markdown) continue;
    // rewrite_links reads the old content through a view and returns a new string, so the
    // assignment happens after the reading is done. Titles, folders and ids do not change in this
    // loop, which keeps the index valid.
    out.notes[i].content = rewrite_links(out.notes[i].content, out.notes[i], out.notes, index);
  }
  std::set<std::string> folders;
  for (const auto& note : out.notes) {
    std::string path = note.folder;
    // Walks up to the root so that parents without notes of their own count too: a single note in
    // "a/b/c" gives three folders. The set counts shared parents once.
    while (!path.empty()) {
      folders.insert(path);
      path = notes::parent_folder(path);
    }
  }
  out.folders = static_cast<int>(folders.size());
  return out;
}

}  // namespace tuvo::domain::imports
