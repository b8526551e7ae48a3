#pragma once
// YAML front matter at the top of a Markdown note ("---" lines around it), as Obsidian and other
// Markdown vaults write it: the tags, aliases and dates it carries, and the body after it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain::imports {

struct FrontMatter {
  std::vector<std::string> tags;       // "tags"/"tag": a list or a comma/space separated text
  std::vector<std::string> aliases;    // "aliases"/"alias"
  std::optional<std::string> created;  // "created"/"date"/"created_at", as written
  std::optional<std::string> updated;  // "updated"/"modified"/"updated_at"
  // True when it holds other properties than the ones above (they stay in the note's text).
  bool has_other_keys = false;
  std::string block;  // the whole front matter, its "---" lines included
};

struct SplitNote {
  std::optional<FrontMatter> front_matter;  // none when absent or not readable as YAML
  std::string body;                         // the text after it (all of it when none)
};

SplitNote split_front_matter(std::string_view text);

}  // namespace tuvo::domain::imports
