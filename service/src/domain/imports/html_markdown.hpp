#pragma once
// HTML (a note saved by another application) as Markdown. The document is parsed as browsers
// would tolerate it (libxml2's HTML parser, which never fetches anything), and only what Markdown
// can say is kept: headings, paragraphs, emphasis, links, lists, quotes, code, rules and tables.
// Scripts, styles, frames, forms and event attributes are dropped; links keep only the schemes
// http, https, mailto and tel; images are kept only from http(s) addresses (embedded or relative
// pictures are not part of the import and leave a short marker); text is escaped so that nothing
// in it reads as Markdown or HTML.
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::domain::imports {

struct ConvertedHtml {
  std::string markdown;
  std::optional<std::string> title;  // the document's <title>, else its first heading
};

ConvertedHtml html_to_markdown(std::string_view html);

// True when the text looks like an HTML document or fragment (it starts with a tag).
bool looks_like_html(std::string_view text);

// The marker left where a picture or file was referenced but not imported.
std::string missing_attachment_marker(std::string_view name);

}  // namespace tuvo::domain::imports
