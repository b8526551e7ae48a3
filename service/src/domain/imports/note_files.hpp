#pragma once
// Notes brought in as files: an Obsidian vault, the folder (or ZIP) of the Apple Notes exporter,
// OneNote pages saved as HTML or text. Each file's path gives its folder and its name the title;
// hidden folders (".obsidian", ".trash"), macOS leftovers and files that are not notes (pictures,
// canvases, settings) are skipped and counted.
//
// Markdown: YAML front matter gives labels (tags), and the creation date; properties beyond those
// stay at the top of the note as they were. Obsidian's inline "#tags" become labels too.
// Wikilinks in Obsidian's forms ("[[Folder/Note]]", "[[Note|shown text]]", "[[Note#Heading]]",
// embeds "![[Note]]") are rewritten to this system's ("[[Title]]", or "[[shown text|id]]" where the
// title alone would not name the note), so they resolve to the imported notes; references to
// files the import does not carry (pictures, PDFs) leave a short marker instead of a link that
// leads nowhere. HTML is converted to Markdown (html_markdown.hpp).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/zone.hpp"

namespace tuvo::domain::imports {

enum class NoteSource { Obsidian, Apple, OneNote };
std::optional<NoteSource> parse_note_source(std::string_view name);

struct NoteFile {
  std::string path;  // "/"-separated, relative to the chosen folder or the archive's root
  std::string content;
};

struct NotePlan {
  std::string id;
  std::string title;
  std::string folder;
  std::string content;
  std::vector<std::string> labels;
  std::optional<std::string> created_at;  // wire instant
};

struct NoteImport {
  std::vector<NotePlan> notes;
  int folders = 0;  // distinct folders the notes went into, their parents included
  int skipped = 0;
};

// `new_id` mints the id of each note (links name them).
NoteImport plan_note_import(NoteSource source, const std::vector<NoteFile>& files,
                            const std::function<std::string()>& new_id, const Zone& zone);

// Obsidian's inline tags in Markdown text ("#project", "#area/home"), outside code; numbers alone
// ("#1") are no tags.
std::vector<std::string> inline_tags(std::string_view markdown);

}  // namespace tuvo::domain::imports
