/*
 * Separates a leading YAML block from the Markdown after it and picks out the known properties.
 * split_front_matter looks for the closing line, parses what lies between and sorts the entries
 * through the small helpers. Whenever the block is missing, unclosed or not a YAML mapping, the
 * whole text becomes the body.
 */
#include "domain/imports/front_matter.hpp"

#include <yaml-cpp/yaml.h>

#include "util/text.hpp"

namespace tuvo::domain::imports {

namespace {

// Where the line starting at `start` ends (its "\n" excluded, a "\r" before it too).
std::string_view line_at(std::string_view text, std::size_t start, std::size_t& next) {
  // On a last line without "\n", `next` ends up one past the size of the text, so callers must
  // check it before using it as an offset.
  auto end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  next = end + 1;
  auto line = text.substr(start, end - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

void add_words(std::vector<std::string>& out, const std::string& text) {
  std::string word;
  // The added comma flushes the last word; "a, b c" gives three entries.
  for (const char c : text + ",") {
    if (c == ',' || c == ' ' || c == '\t') {
      const std::string w{trim(word)};
      if (!w.empty()) out.push_back(w);
      word.clear();
    } else {
      word += c;
    }
  }
}

// Items of a sequence are kept whole, even with split_words set, so a listed tag may contain
// spaces. Nested lists and maps are passed over.
void add_values(std::vector<std::string>& out, const YAML::Node& node, bool split_words) {
  if (node.IsSequence()) {
    for (const auto& item : node) {
      if (item.IsScalar()) out.push_back(std::string(trim(item.as<std::string>())));
    }
  } else if (node.IsScalar()) {
    const auto text = node.as<std::string>();
    if (split_words) {
      add_words(out, text);
    } else {
      out.push_back(std::string(trim(text)));
    }
  }
}

std::optional<std::string> scalar(const YAML::Node& node) {
  if (!node.IsScalar()) return std::nullopt;
  std::string text{trim(node.as<std::string>())};
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

SplitNote split_front_matter(std::string_view text) {
  SplitNote out;
  // A byte-order mark before the first line is not part of it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t next = 0;
  // The first line must be exactly "---"; a trailing space already makes the note plain text.
  if (line_at(text, 0, next) != "---") {
    out.body = std::string(text);
    return out;
  }
  const std::size_t yaml_start = next;
  std::size_t pos = next;
  while (pos < text.size()) {
    std::size_t after = 0;
    const auto line = line_at(text, pos, after);
    if (line == "---" || line == "...") {
      FrontMatter fm;
      // `after` can lie one past the end when the closing line is the last one, hence the min.
      fm.block = std::string(text.substr(0, std::min(after, text.size())));
      try {
        const YAML::Node root = YAML::Load(std::string(text.substr(yaml_start, pos - yaml_start)));
        // Leaves the search loop, so the whole text is returned as the body. This keeps a sentence
        // between two "---" rules in the note, while an empty block still counts as front matter.
        if (!root.IsMap() && !root.IsNull()) break;
        if (root.IsMap()) {
          for (const auto& entry : root) {
            const auto key = to_lower_ascii(entry.first.as<std::string>());
            const auto& value = entry.second;
            if (key == "tags" || key == "tag") {
              add_values(fm.tags, value, true);
            } else if (key == "aliases" || key == "alias") {
              add_values(fm.aliases, value, false);
            } else if (key == "created" || key == "date" || key == "created_at") {
              fm.created = scalar(value);
            } else if (key == "updated" || key == "modified" || key == "updated_at") {
              fm.updated = scalar(value);
            } else if (key != "cssclass" && key != "cssclasses" && key != "publish") {
              // The keys excluded above are known but carry nothing over, so they do not raise the
              // flag.
              fm.has_other_keys = true;
            }
          }
        }
      } catch (const YAML::Exception&) {
        break;  // not YAML after all: the text stays as it is
      }
      for (auto& tag : fm.tags) {
        while (!tag.empty() && tag.front() == '#') tag.erase(0, 1);
      }
      // Runs after the "#" signs are stripped, because a lone "#" becomes empty only then.
      std::erase_if(fm.tags, [](const std::string& t) { return t.empty(); });
      out.front_matter = std::move(fm);
      auto body = after < text.size() ? text.substr(after) : std::string_view{};
      // The blank line that usually follows the block.
      while (!body.empty() && (body.front() == '\n' || body.front() == '\r')) body.remove_prefix(1);
      out.body = std::string(body);
      return out;
    }
    pos = after;
  }
  // Reached when no closing line was found or the block was rejected.
  out.body = std::string(text);
  return out;
}

}  // namespace tuvo::domain::imports
