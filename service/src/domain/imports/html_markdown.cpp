/*
 * Parses HTML with libxml2 and walks the tree once to write Markdown. Converter decides what each
 * element means and passes text, marks and breaks to Writer, which holds back line breaks, spaces
 * and list markers until further output shows they are needed. Table cells run through a Converter
 * of their own and come back as single lines. html_to_markdown ties this together and takes the
 * title from the head or, failing that, from the first heading.
 */
#include "domain/imports/html_markdown.hpp"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "util/text.hpp"

namespace tuvo::domain::imports {

namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

std::string_view name_of(const xmlNode* node) {
  return node->name ? std::string_view(reinterpret_cast<const char*>(node->name)) : "";
}

// libxml2 hands out a copy that must be released with xmlFree. An attribute that is present but
// empty gives an empty string, not none.
std::optional<std::string> attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return std::nullopt;
  std::string out(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return out;
}

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements skipped with everything inside them, text included. As "head" is among them,
// html_to_markdown reads the title separately.
bool dropped(std::string_view name) {
  return is_one_of(
      name,
      {"script",   "style", "head", "noscript", "iframe", "frame",    "frameset", "object", "embed",
       "template", "svg",   "math", "canvas",   "select", "textarea", "button",   "audio",  "video",
       "source",   "track", "map",  "applet",   "meta",   "link",     "base"});
}

bool is_block(std::string_view name) {
  return is_one_of(
      name, {"p",        "div",     "section",    "article", "header", "footer", "main", "aside",
             "nav",      "figure",  "figcaption", "address", "center", "body",   "html", "form",
             "fieldset", "details", "summary",    "dl",      "dt",     "dd"});
}

// Characters that would read as Markdown or HTML anywhere in a line.
bool needs_escape(char c) {
  return c == '\\' || c == '`' || c == '*' || c == '_' || c == '[' || c == ']' || c == '<' ||
         c == '>' || c == '~' || c == '|';
}

// Relative addresses and other schemes do not pass; link then keeps just the text of the link.
bool safe_link(std::string_view href) {
  const auto lower = to_lower_ascii(trim(href));
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
         lower.rfind("mailto:", 0) == 0 || lower.rfind("tel:", 0) == 0;
}

// Encodes the characters that could end a Markdown target early, so "(" becomes "%28". An existing
// "%" is left alone, which keeps encoded addresses from being encoded twice.
std::string link_target(std::string_view href) {
  std::string out;
  for (const char c : trim(href)) {
    if (c == ' ') {
      out += "%20";
    } else if (c == '(' || c == ')' || c == '<' || c == '>' || c == '\n' || c == '\r') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Builds the output from left to right. Breaks, spaces and list markers are only noted at first,
// and begin_text writes them once something follows. This is how neighbouring blocks share one
// blank line and lines do not begin with stray spaces.
class Writer {
 public:
  // Inline text, white space collapsed and Markdown characters escaped.
  void text(std::string_view raw) {
    // Works byte by byte. Apart from the no-break space pair, the tests match ASCII only, so other
    // multi-byte UTF-8 characters pass through unchanged.
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(raw[i]);
      // U+00A0 (no-break space) as a plain space.
      if (c == 0xC2 && i + 1 < raw.size() && static_cast<unsigned char>(raw[i + 1]) == 0xA0) {
        space();
        ++i;
        continue;
      }
      if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
        space();
        continue;
      }
      // Must come before the escapes: it may start a new line, and the next tests depend on
      // line_start_.
      begin_text();
      // These characters would begin a heading, list or rule here, but are ordinary further along
      // the line.
      if (line_start_ && (c == '#' || c == '-' || c == '+' || c == '=')) out_ += '\\';
      if (line_start_ && c >= '0' && c <= '9') digits_at_start_ = true;
      // Keeps text such as "12. May" from turning into a numbered item: the digits at the start of
      // the line are collected, and the dot after them comes out as "\.".
      if (digits_at_start_ && (c == '.' || c == ')') && !pending_digits_.empty()) {
        out_ += '\\';
      }
      if (needs_escape(static_cast<char>(c))) out_ += '\\';
      out_ += static_cast<char>(c);
      if (digits_at_start_ && c >= '0' && c <= '9') {
        pending_digits_ += static_cast<char>(c);
      } else {
        digits_at_start_ = false;
        pending_digits_.clear();
      }
      line_start_ = false;
      space_pending_ = false;
      hold_ = false;
    }
  }

  // Markup written as it is (emphasis marks, link syntax).
  void raw(std::string_view markup) {
    // Markup also needs the waiting breaks and prefixes written before it.
    begin_text();
    out_ += markup;
    line_start_ = false;
    digits_at_start_ = false;
    pending_digits_.clear();
  }

  // A space between words, written only before further text on the same line.
  void space() {
    // Any run of white space sets the same flag, so it collapses to one space; at the start of a
    // line it vanishes.
    if (!line_start_ && !out_.empty() && !hold_) space_pending_ = true;
  }
  // Ignores spaces until the next text (just after an opening mark).
  void hold_spaces() { hold_ = true; }
  void drop_space() { space_pending_ = false; }
  bool space_pending() const { return space_pending_; }

  // Ends the line; `blank` leaves an empty line after it.
  void line_break(bool blank) {
    // Nothing is noted before the first output, so the result does not open with empty lines.
    if (out_.empty() && newlines_ == 0) return;
    // Takes the larger request instead of adding them up: a block that ends and another that
    // begins both ask for a blank line and get one.
    newlines_ = std::max(newlines_, blank ? 2 : 1);
    space_pending_ = false;
    hold_ = false;
  }
  // A hard line break inside a paragraph.
  void hard_break() {
    if (line_start_ || out_.empty()) return;
    // Two spaces before a newline are a hard break in Markdown. begin_text removes them again when
    // a blank line follows.
    out_ += "  ";
    newlines_ = std::max(newlines_, 1);
    space_pending_ = false;
  }

  // One entry per open quote or list item, outermost first; each push needs its matching pop.
  void push_prefix(std::string prefix) { prefixes_.push_back(std::move(prefix)); }
  void pop_prefix() { prefixes_.pop_back(); }
  // The marker of a list item replaces the item's indentation on its first line only.
  void set_marker(std::string marker) { marker_ = std::move(marker); }

  // Breaks that are still waiting are never written, and trailing spaces and newlines are removed.
  std::string finish() {
    while (!out_.empty() && (out_.back() == ' ' || out_.back() == '\n')) out_.pop_back();
    return out_;
  }

 private:
  // Turns everything held back into output, in this order: newlines, then the prefixes or marker
  // of a new line, or else the single space between words.
  void begin_text() {
    if (newlines_ > 0) {
      // Trailing hard-break spaces before a blank line say nothing.
      if (newlines_ > 1) {
        while (!out_.empty() && out_.back() == ' ') out_.pop_back();
      }
      for (int i = 0; i < newlines_; ++i) {
        out_ += '\n';
        // A blank line inside a quote carries the ">" signs, without which the quote would end
        // there. List indentation is not needed on it.
        if (i + 1 < newlines_) out_ += quote_prefix();
      }
      newlines_ = 0;
      line_start_ = true;
    }
    if (line_start_) {
      if (!marker_.empty()) {
        std::string indent;
        // Leaves out the innermost prefix because the marker stands in its place: in a quote, "> "
        // and "- " give "> - ". Later lines of the item use the full prefixes.
        for (std::size_t i = 0; i + 1 < prefixes_.size(); ++i) indent += prefixes_[i];
        out_ += indent + marker_;
        marker_.clear();
      } else {
        for (const auto& p : prefixes_) out_ += p;
      }
    } else if (space_pending_) {
      out_ += ' ';
    }
    space_pending_ = false;
  }

  std::string quote_prefix() const {
    std::string out;
    for (const auto& p : prefixes_) {
      if (p.rfind('>', 0) == 0) out += ">";
    }
    return out.empty() ? out : out + " ";
  }

  std::string out_;
  std::vector<std::string> prefixes_;
  std::string marker_;
  int newlines_ = 0;
  bool line_start_ = true;
  bool space_pending_ = false;
  bool hold_ = false;
  bool digits_at_start_ = false;
  std::string pending_digits_;
};

// Walks the tree recursively, writing through a single Writer. An instance serves one run, since
// the writer's output and first_heading are not reset.
class Converter {
 public:
  std::string run(const xmlNode* root) {
    children(root);
    return writer_.finish();
  }
  std::optional<std::string> first_heading;

 private:
  void children(const xmlNode* node) {
    for (const xmlNode* child = node->children; child; child = child->next) visit(child);
  }

  std::string text_content(const xmlNode* node) const {
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) return {};
    std::string out(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return out;
  }

  void wrap(const xmlNode* node, std::string_view mark) {
    const std::string inner = text_content(node);
    // Marks around nothing, such as "****", would show up as literal characters, so only the
    // children are visited.
    if (trim(inner).empty()) {
      children(node);
      return;
    }
    open(mark);
    children(node);
    close(mark);
  }

  void open(std::string_view mark) {
    writer_.raw(mark);
    writer_.hold_spaces();
  }
  // Moves a trailing space outside the mark, because Markdown does not close emphasis after a
  // space: "<b>word </b>next" becomes "**word** next".
  void close(std::string_view mark) {
    const bool spaced = writer_.space_pending();
    writer_.drop_space();
    writer_.raw(mark);
    if (spaced) writer_.space();
  }

  void visit(const xmlNode* node) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      if (node->content) writer_.text(reinterpret_cast<const char*>(node->content));
      return;
    }
    // Comments and other node types leave no trace.
    if (node->type != XML_ELEMENT_NODE) return;
    const auto name = name_of(node);
    if (dropped(name)) return;
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
      heading(node, name[1] - '0');
    } else if (name == "br") {
      writer_.hard_break();
    } else if (name == "hr") {
      writer_.line_break(true);
      writer_.raw("---");
      writer_.line_break(true);
    } else if (name == "strong" || name == "b") {
      wrap(node, "**");
    } else if (name == "em" || name == "i") {
      wrap(node, "*");
    } else if (name == "s" || name == "strike" || name == "del") {
      wrap(node, "~~");
    } else if (name == "code" || name == "kbd" || name == "samp" || name == "tt") {
      inline_code(node);
    } else if (name == "pre") {
      code_block(node);
    } else if (name == "a") {
      link(node);
    } else if (name == "img") {
      image(node);
    } else if (name == "ul" || name == "ol") {
      list(node, name == "ol");
    } else if (name == "li") {
      // An item outside any list reads as a plain line.
      writer_.line_break(false);
      children(node);
      writer_.line_break(false);
    } else if (name == "blockquote") {
      writer_.line_break(true);
      writer_.push_prefix("> ");
      children(node);
      writer_.pop_prefix();
      writer_.line_break(true);
    } else if (name == "table") {
      table(node);
    } else if (name == "input") {
      const auto type = attribute(node, "type");
      if (type && to_lower_ascii(*type) == "checkbox") {
        // The mere presence of "checked" counts, whatever its value. Inputs of other types write
        // nothing.
        writer_.raw(attribute(node, "checked") ? "[x] " : "[ ] ");
      }
    } else if (is_block(name) || name == "tr" || name == "tbody" || name == "thead") {
      writer_.line_break(true);
      if (name == "dt") {
        wrap(node, "**");
      } else {
        children(node);
      }
      writer_.line_break(true);
    } else {
      // Elements without a rule of their own, such as span, pass their content through.
      children(node);
    }
  }

  void heading(const xmlNode* node, int level) {
    const std::string text{trim(text_content(node))};
    if (text.empty()) return;
    // Kept as plain text without Markdown escapes, since it may serve as the title.
    if (!first_heading) first_heading = text;
    writer_.line_break(true);
    open(std::string(static_cast<std::size_t>(level), '#') + " ");
    children(node);
    writer_.drop_space();
    writer_.line_break(true);
  }

  // The content goes out raw, because backslash escapes are not interpreted inside Markdown code.
  void inline_code(const xmlNode* node) {
    std::string text = text_content(node);
    for (char& c : text) {
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    if (trim(text).empty()) return;
    // A fence longer than any run of backticks inside.
    std::size_t run = 0, longest = 0;
    for (const char c : text) {
      run = c == '`' ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    const std::string fence(longest + 1, '`');
    // A backtick at either edge would merge with the fence. For "`a" the result is "`` `a ``".
    const bool pad = text.front() == '`' || text.back() == '`';
    writer_.raw(fence + (pad ? " " : "") + text + (pad ? " " : "") + fence);
  }

  void code_block(const xmlNode* node) {
    std::string text = text_content(node);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // Starting at 2 gives a fence of at least three backticks; a run of three inside the code
    // raises it to four.
    std::size_t run = 0, longest = 2;
    for (const char c : text) {
      run = c == '`' ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    const std::string fence(longest + 1, '`');
    writer_.line_break(true);
    writer_.raw(fence);
    std::size_t start = 0;
    // The `<=` lets empty code still write one empty line. The loop ends because `start` moves one
    // past the size after the last line.
    while (start <= text.size()) {
      const auto end = std::min(text.find('\n', start), text.size());
      writer_.line_break(false);
      const auto line = std::string_view(text).substr(start, end - start);
      // Even an empty line needs a raw call: it makes the writer put out the waiting newline,
      // whereas repeated line_break calls would merge and lose the blank line.
      if (!line.empty())
        writer_.raw(line);
      else
        writer_.raw("");
      start = end + 1;
    }
    writer_.line_break(false);
    writer_.raw(fence);
    writer_.line_break(true);
  }

  void link(const xmlNode* node) {
    const auto href = attribute(node, "href");
    const std::string label{trim(text_content(node))};
    // Without an accepted target the link falls away but its content stays.
    if (!href || !safe_link(*href)) {
      children(node);
      return;
    }
    open("[");
    // A link without text shows its address as the label.
    if (label.empty()) {
      writer_.text(*href);
    } else {
      children(node);
    }
    close("](" + link_target(*href) + ")");
  }

  void image(const xmlNode* node) {
    const auto src = attribute(node, "src");
    const std::string alt{trim(attribute(node, "alt").value_or(""))};
    // Only images with an absolute web address are linked; a relative or embedded source leaves
    // the marker below.
    if (src && (to_lower_ascii(*src).rfind("http://", 0) == 0 ||
                to_lower_ascii(*src).rfind("https://", 0) == 0)) {
      writer_.raw("![");
      writer_.text(alt);
      writer_.raw("](" + link_target(*src) + ")");
      return;
    }
    writer_.raw(missing_attachment_marker(alt.empty() ? "image" : alt));
  }

  void list(const xmlNode* node, bool ordered) {
    // Blank lines surround the outermost list only, so nested lists stay tight against their
    // parent item.
    writer_.line_break(depth_ == 0);
    ++depth_;
    int number = 1;
    if (ordered) {
      if (const auto start = attribute(node, "start")) {
        try {
          // A start of "5" numbers the items 5, 6 and so on. Negative values become 0, and text
          // that is not a number throws and leaves 1.
          number = std::max(0, std::stoi(*start));
        } catch (...) {
        }
      }
    }
    for (const xmlNode* item = node->children; item; item = item->next) {
      if (item->type != XML_ELEMENT_NODE) continue;
      // Some pages nest a list directly in a list; such children are visited without a marker or
      // number.
      if (name_of(item) != "li") {
        visit(item);
        continue;
      }
      const std::string marker = ordered ? std::to_string(number++) + ". " : "- ";
      writer_.line_break(false);
      // The indentation is as wide as the marker, four spaces for "10. ", so that further lines
      // and nested lists belong to the item.
      writer_.push_prefix(std::string(marker.size(), ' '));
      writer_.set_marker(marker);
      children(item);
      // An empty item never wrote its marker; left in place, it would appear before whatever text
      // comes next.
      writer_.set_marker("");
      writer_.pop_prefix();
      writer_.line_break(false);
    }
    --depth_;
    writer_.line_break(depth_ == 0);
  }

  // Rows are gathered first because the column count depends on the longest one; shorter rows are
  // filled up with empty cells.
  void table(const xmlNode* node) {
    std::vector<std::vector<std::string>> rows;
    collect_rows(node, rows);
    if (rows.empty()) return;
    std::size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    writer_.line_break(true);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      std::string line = "|";
      for (std::size_t c = 0; c < columns; ++c) {
        line += " " + (c < rows[r].size() ? rows[r][c] : std::string()) + " |";
      }
      writer_.raw(line);
      writer_.line_break(false);
      // Markdown needs a header with a rule beneath it, so the first row takes that role even if
      // it holds plain cells.
      if (r == 0) {
        std::string rule = "|";
        for (std::size_t c = 0; c < columns; ++c) rule += " --- |";
        writer_.raw(rule);
        writer_.line_break(false);
      }
    }
    writer_.line_break(true);
  }

  // Goes down through wrappers such as tbody but not into a row. A table nested in a cell is
  // therefore converted as part of that cell and adds no rows here.
  void collect_rows(const xmlNode* node, std::vector<std::vector<std::string>>& rows) {
    for (const xmlNode* child = node->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      const auto name = name_of(child);
      if (name == "tr") {
        auto& row = rows.emplace_back();
        for (const xmlNode* cell = child->children; cell; cell = cell->next) {
          if (cell->type != XML_ELEMENT_NODE) continue;
          if (name_of(cell) != "td" && name_of(cell) != "th") continue;
          // A separate instance keeps the prefixes, list depth and waiting breaks of the
          // surrounding text out of the cell.
          Converter inner;
          const xmlNode* const root = cell;
          std::string text = inner.run(root);
          std::string flat;
          // A table row must stay on one line, so line breaks within the cell become spaces.
          for (const char c : text) flat += (c == '\n') ? ' ' : c;
          row.push_back(std::string(trim(flat)));
        }
      } else if (!dropped(name)) {
        collect_rows(child, rows);
      }
    }
  }

  Writer writer_;
  // Number of lists currently open.
  int depth_ = 0;
};

// Shared by all calls, so that parallel conversions initialise libxml2 just once.
std::once_flag parser_ready;

}  // namespace

// Escapes the name itself because image writes the marker raw: "a_b.png" appears as "a\_b.png" and
// cannot disturb the surrounding emphasis.
std::string missing_attachment_marker(std::string_view name) {
  std::string safe;
  for (const char c : name) {
    if (needs_escape(c)) safe += '\\';
    safe += (c == '\n' || c == '\r') ? ' ' : c;
  }
  return "*(attachment not imported: " + safe + ")*";
}

// Looks only at how the text begins, so Markdown with tags further in does not match. The names
// are plain prefixes: "<p" also accepts "<pre". Lowercasing is limited to the first 512 bytes.
bool looks_like_html(std::string_view text) {
  const auto start = trim(text);
  if (start.empty() || start.front() != '<') return false;
  const auto lower = to_lower_ascii(start.substr(0, std::min<std::size_t>(start.size(), 512)));
  for (const char* tag :
       {"<!doctype html", "<html", "<body", "<div", "<p", "<h1", "<h2", "<h3", "<span", "<ul",
        "<ol", "<table", "<meta", "<head", "<br", "<b>", "<strong", "<?xml"}) {
    if (lower.rfind(tag, 0) == 0) return true;
  }
  return false;
}

ConvertedHtml html_to_markdown(std::string_view html) {
  std::call_once(parser_ready, [] { xmlInitParser(); });
  ConvertedHtml out;
  if (html.empty()) return out;
  // Recovery mode accepts malformed markup, and NONET forbids network access while parsing. The
  // length is capped because the function takes an int.
  Doc doc{htmlReadMemory(
      html.data(), static_cast<int>(std::min<std::size_t>(html.size(), INT32_MAX)), nullptr,
      "UTF-8", HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET)};
  if (!doc) return out;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) return out;
  // The <title> of the head, when there is one.
  for (const xmlNode* top = root; top; top = top->next) {
    for (const xmlNode* section = top->children; section; section = section->next) {
      if (section->type != XML_ELEMENT_NODE || name_of(section) != "head") continue;
      for (const xmlNode* item = section->children; item; item = item->next) {
        if (item->type == XML_ELEMENT_NODE && name_of(item) == "title") {
          xmlChar* content = xmlNodeGetContent(item);
          if (content) {
            std::string title{trim(reinterpret_cast<const char*>(content))};
            xmlFree(content);
            // A blank title is ignored, which leaves room for the first heading.
            if (!title.empty()) out.title = std::move(title);
          }
        }
      }
    }
  }
  Converter converter;
  // The parser puts a fragment into an implied <html><body>. A document's node list starts like
  // an element's, so its children are walked the same way.
  out.markdown = converter.run(reinterpret_cast<const xmlNode*>(doc.get()));
  // Must follow the run, which is what sets first_heading. With neither a title nor a heading, the
  // title stays unset.
  if (!out.title) out.title = converter.first_heading;
  return out;
}

}  // namespace tuvo::domain::imports
