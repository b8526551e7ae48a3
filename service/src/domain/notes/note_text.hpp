#pragma once
// The text rules of notes: folder paths, the vault excerpt, wikilinks (reading them and following
// a rename), labels, the "Untitled N" title, and names for exported files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain::notes {

// A folder path with each "/"-separated segment trimmed and empty segments dropped ("" = root).
std::string normalize_folder(std::string_view path);
// True when `folder` is `path` itself or lies under it (`path` not empty).
bool at_or_under(std::string_view folder, std::string_view path);
// `folder` moved from under `from` to under `to` (both normalized; `folder` at or under `from`).
std::string rebase_folder(std::string_view folder, std::string_view from, std::string_view to);
// The parent of a path ("" for a top-level folder).
std::string parent_folder(std::string_view path);

// The first part of the body as plain text: Markdown marks and link addresses left out, white
// space collapsed, at most `kExcerptLength` code points. A blank body gives "".
inline constexpr std::size_t kExcerptLength = 200;
std::string excerpt_of(std::string_view markdown);
// The body as plain text in the same way, whole, or its first lines once `max_bytes` are taken.
std::string plain_text_of(std::string_view markdown, std::size_t max_bytes);

// "[[label]]" or "[[label|target]]": label and target trimmed; the target empty when absent.
struct Wikilink {
  std::string label;
  std::string target;
};
std::vector<Wikilink> wikilinks_in(std::string_view markdown);
// Every "[[label]]" (no target) whose label equals `old_title` without regard to case becomes
// `replacement` (the whole bracketed text). Links with a target, and everything else, stay.
std::string retitle_wikilinks(std::string_view markdown, std::string_view old_title,
                              std::string_view replacement);
// The wikilink text for a note: "[[title]]", or "[[title|id]]" when the title alone would not
// name it (another note has the same title, or the title cannot be written as a label).
std::string wikilink_to(std::string_view title, std::string_view id, bool title_is_unique);
// Lower-cased (ASCII) key of a title or label, as links are resolved.
std::string title_key(std::string_view title);

// Labels as given: each trimmed, empties dropped, exact duplicates dropped keeping the first.
std::vector<std::string> clean_labels(const std::vector<std::string>& labels);

// "Untitled N" with the smallest N >= 1 that no title in `taken` uses.
std::string untitled_title(const std::vector<std::string>& taken);

// A file or folder name for an export: characters file systems refuse replaced by "-", no
// leading dots, at most 120 bytes of whole UTF-8 characters, "Untitled" when nothing is left.
std::string export_name(std::string_view text);

}  // namespace tuvo::domain::notes

namespace tuvo::domain::notes {

// A blank note: its excerpt holds nothing but Markdown marks, brackets, dots and white space.
bool is_blank_excerpt(std::string_view excerpt);

// Where each note goes in an export: its folder's segments and its title made into names
// (export_name), ".md" added, and " (2)", " (3)", … where two would share a path (compared
// without regard to case, as some file systems do).
struct ExportItem {
  std::string folder;
  std::string title;
};
std::vector<std::string> export_paths(const std::vector<ExportItem>& items);

}  // namespace tuvo::domain::notes
