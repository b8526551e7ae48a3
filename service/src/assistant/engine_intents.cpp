/*
 * Sorts a message into an Intent with regular expressions alone. read_intent() removes courtesies,
 * then tries its patterns from top to bottom and returns at the first fit, so their order is part
 * of the grammar: a broad pattern placed earlier would swallow requests meant for a narrower one.
 * Captured names are cleaned of quotes and end punctuation, and the quick-add parser decides what
 * counts as a date. A message that fits nothing comes back as Unknown with its cleaned text.
 */
#include "assistant/engine_intents.hpp"

#include <regex>

#include "domain/quick_add.hpp"
#include "util/text.hpp"

namespace tuvo::assistant {

namespace {

// The bodies keep their alternatives inside a group; at top level, "^" would bind only to the
// first and "$" only to the last.
std::regex pattern(const std::string& body) {
  return std::regex("^" + body + "$", std::regex::ECMAScript | std::regex::icase);
}

// End punctuation goes before the quotes, so that "Reading"! is seen as a quoted name and gives
// Reading. One pair of quotes is removed at most.
std::string strip(std::string text) {
  text = std::string(trim(text));
  while (!text.empty() && (text.back() == '.' || text.back() == '!' || text.back() == '?'))
    text.pop_back();
  text = std::string(trim(text));
  // Quotes around a whole name.
  for (const char quote : {'"', '\''}) {
    // The size test keeps a single quote character from counting as both ends of a pair.
    if (text.size() >= 2 && text.front() == quote && text.back() == quote) {
      text = text.substr(1, text.size() - 2);
      break;
    }
  }
  return std::string(trim(text));
}

// Typographic quotes and apostrophes as their plain forms, so the patterns see one kind.
std::string plain_quotes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each of these quotes is three bytes in UTF-8: the branch skips two and the loop steps over
    // the third. Near the end of the text compare() looks at fewer bytes and simply finds no
    // match.
    if (text.compare(i, 3, "\u201c") == 0 || text.compare(i, 3, "\u201d") == 0) {
      out += '"';
      i += 2;
    } else if (text.compare(i, 3, "\u2018") == 0 || text.compare(i, 3, "\u2019") == 0) {
      out += '\'';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The message without courtesies around the request.
std::string request_of(std::string_view message) {
  // Every part is optional and the polite phrases may repeat: "hey tuvo, could you please add
  // milk" becomes "add milk".
  static const std::regex lead(
      R"(^(?:(?:hey|hi|ok|okay)\s+)?(?:tuvo[,:]?\s+)?(?:please\s+|can you\s+|could you\s+|would you\s+|will you\s+)*)",
      std::regex::ECMAScript | std::regex::icase);
  // Takes off one closing courtesy and the end punctuation: "add milk, thanks!" becomes "add
  // milk".
  static const std::regex tail(R"(\s*(?:,?\s*please|\s+for me|,?\s*thanks?(?: you)?)?[.!?]*$)",
                               std::regex::ECMAScript | std::regex::icase);
  std::string text(trim(plain_quotes(message)));
  text = std::regex_replace(text, lead, "", std::regex_constants::format_first_only);
  text = std::regex_replace(text, tail, "", std::regex_constants::format_first_only);
  return std::string(trim(text));
}

// The matches in `m` point into `text`, so `text` must outlive them. std::regex_match refuses a
// temporary string for that reason, but this const reference would let one through.
bool match(const std::string& text, const std::regex& re, std::smatch& m) {
  return std::regex_match(text, m, re);
}

// An optional group that took no part in the match gives an empty string.
std::string group(const std::smatch& m, std::size_t i) {
  return i < m.size() && m[i].matched ? strip(m[i].str()) : std::string();
}

// "a new project" → "New project".
std::string board_name(std::string name) {
  static const std::regex article(R"(^(?:a|an|the|my|our)\s+)", std::regex::icase);
  name = std::regex_replace(strip(name), article, "");
  if (name.empty()) return "New project";
  // The cast is needed because toupper() is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// Expects single spaces between words, which the caller sees to. "this week", "the week" and "next
// 7 days" have no test of their own and reach the last line.
std::string agenda_window(std::string word) {
  word = to_lower_ascii(word);
  if (word == "overdue" || word == "late" || word == "past due" || word == "behind on")
    return "overdue";
  if (word == "today" || word == "tonight") return "today";
  if (word == "tomorrow") return "tomorrow";
  if (word == "upcoming" || word == "coming up" || word == "next week" || word == "later")
    return "upcoming";
  if (word == "flagged" || word == "next action" || word == "next actions") return "next";
  if (word == "waiting" || word == "waiting for") return "waiting";
  return "this_week";
}

}  // namespace

// A phrase is a date when the quick-add parser finds a due date in it and nothing is left over: no
// title words, priority, effort or labels.
bool is_date_phrase(std::string_view phrase) {
  const std::string text = strip(std::string(phrase));
  if (text.empty()) return false;
  domain::QuickAddContext ctx;
  // A default time will do, since only the presence of a due date is used, not its value.
  ctx.now = domain::LocalTime{};
  const auto parse = domain::parseQuickAdd(text, ctx);
  return parse.due && parse.cleanTitle.empty() && !parse.priority && !parse.effort &&
         parse.labels.empty();
}

Intent read_intent(std::string_view message) {
  const std::string text = request_of(message);
  std::smatch m;
  // Also reached by a message of courtesies alone, such as "Thanks!".
  if (text.empty()) return {IntentKind::Help, "", ""};

  static const std::regex greeting =
      pattern(R"((?:hi|hello|hey|yo|hiya|good\s+(?:morning|afternoon|evening))(?:\s+tuvo)?)");
  if (match(text, greeting, m)) return {IntentKind::Greeting, "", ""};
  static const std::regex help = pattern(
      R"((?:help|what can you do|what do you do|how do you work|what can i ask(?: you)?)(?:\b.*)?)");
  if (match(text, help, m)) return {IntentKind::Help, "", ""};

  static const std::regex plan = pattern(R"(.*\bplan\s+(?:my|the|out\s+my)\s+day\b.*)");
  if (match(text, plan, m)) return {IntentKind::PlanDay, "", ""};
  static const std::regex what_now = pattern(
      R"((?:what|which\s+task)\s+should\s+i\s+(?:do|work\s+on|start|get\s+started\s+on|focus\s+on|tackle|pick)\b.*)");
  if (match(text, what_now, m)) return {IntentKind::WhatNow, "", ""};

  // Boards, lists and notes come before the add pattern, which also takes "create" and "make".
  // "set up a kanban board for the garden" gives the name "Garden"; without a name, board_name()
  // supplies one.
  static const std::regex board = pattern(
      R"((?:set\s+up|create|make|start|build|add|new)\s+(?:me\s+)?(?:a\s+|an\s+)?(?:new\s+)?(?:kanban\s+board|board|workflow)(?:\s+(?:for|called|named|titled)\s+(.+))?)");
  if (match(text, board, m)) return {IntentKind::CreateBoard, board_name(group(m, 1)), ""};

  static const std::regex list = pattern(
      R"((?:create|make|add|start|new|set\s+up)\s+(?:me\s+)?(?:a\s+|an\s+)?(?:new\s+)?(list|folder)\b\s*(?::|called|named|titled|for)?\s*(.*))");
  if (match(text, list, m)) {
    auto name = group(m, 2);
    static const std::regex with(R"(\s+(?:with|and|containing|that has)\s+.*$)", std::regex::icase);
    // "called "Reading" with a few book suggestions": the name in quotes, or up to "with".
    static const std::regex in_quotes(R"re(^"([^"]+)".*$)re");
    std::smatch q;
    if (std::regex_match(name, q, in_quotes)) {
      name = strip(q[1].str());
    } else {
      name = strip(std::regex_replace(name, with, ""));
    }
    // The last field tells a list from a folder, in lower case whatever the person typed.
    return {IntentKind::CreateList, name, to_lower_ascii(group(m, 1))};
  }

  static const std::regex note = pattern(
      R"((?:(?:create|make|add|write|new|take|start|jot\s+down)\s+(?:me\s+)?(?:a\s+)?(?:new\s+)?note|note)\b\s*(?::|called|named|titled|about)?\s*(.*))");
  if (match(text, note, m)) {
    // A named copy, because the matches in `s` point into it.
    const auto rest = m[1].str();
    // Splits title from text: "note Wifi: ask the office" gives "Wifi" and "ask the office". If
    // nothing splits, the whole rest is the title.
    static const std::regex split(
        R"re(^\s*"?([^:"]+?)"?\s*(?::|\s+saying|\s+that says|\s+with(?:\s+the\s+text)?)\s+([\s\S]+)$)re",
        std::regex::icase);
    std::smatch s;
    if (std::regex_match(rest, s, split))
      return {IntentKind::CreateNote, strip(s[1].str()), std::string(trim(s[2].str()))};
    return {IntentKind::CreateNote, strip(rest), ""};
  }

  // "what's due" names no period, so the agenda pattern below would miss it; it is read as this
  // week.
  static const std::regex due_anything = pattern(R"(what(?:'s|s|\s+is)?\s+due)");
  if (match(text, due_anything, m)) return {IntentKind::Agenda, "", "this_week"};
  // The lazy ".*?" settles on the first period named: "what's due today or tomorrow" asks for
  // today.
  static const std::regex agenda = pattern(
      R"((?:what|whats|what's|show|list|tell\s+me|which|any|anything|do\s+i\s+have|give\s+me|how\s+many)\b.*?\b(overdue|late|past\s+due|behind\s+on|today|tonight|tomorrow|this\s+week|the\s+week|next\s+7\s+days|upcoming|coming\s+up|next\s+week|later|flagged|next\s+actions?|waiting\s+for|waiting)\b.*)");
  if (match(text, agenda, m)) {
    // Runs of whitespace become one space so that the word equals the spellings agenda_window()
    // compares with.
    auto word = std::regex_replace(m[1].str(), std::regex(R"(\s+)"), " ");
    return {IntentKind::Agenda, "", agenda_window(word)};
  }

  static const std::regex reschedule = pattern(
      R"((?:reschedule|postpone|push(?:\s+back)?|defer|delay|move|schedule|set|change|bump)\s+(?:the\s+)?(?:task\s+)?(.+?)\s+(?:to|for|until|till|on|by)\s+(.+))");
  static const std::regex due_of =
      pattern(R"((?:change|set|move)\s+the\s+due\s+date\s+(?:of|for|on)\s+(.+?)\s+to\s+(.+))");
  // Tried before the general pattern, which would also match "change the due date of rent to
  // friday" but take "due date of rent" as the task's name.
  if (match(text, due_of, m) && is_date_phrase(m[2].str()))
    return {IntentKind::Reschedule, group(m, 1), group(m, 2)};
  // "move" can mean a date or a list. When the target is not a date, as in "move rent to Bills",
  // the request falls through to the Move pattern.
  if (match(text, reschedule, m) && is_date_phrase(m[2].str()))
    return {IntentKind::Reschedule, group(m, 1), group(m, 2)};

  // The words around the list's name are left out of the capture: "put milk in my Groceries list"
  // gives "milk" and "Groceries".
  static const std::regex move = pattern(
      R"((?:move|put|file|transfer)\s+(?:the\s+)?(?:task\s+)?(.+?)\s+(?:to|into|in|under)\s+(?:the\s+|my\s+)?(?:list\s+)?#?(.+?)(?:\s+list)?)");
  if (match(text, move, m)) return {IntentKind::Move, group(m, 1), group(m, 2)};

  // The lazy name leaves a closing "as done" to the optional group: "mark the rent as done" gives
  // "rent".
  static const std::regex complete_verb = pattern(
      R"((?:complete|finish|check\s+off|tick\s+off|cross\s+off|mark)\s+(?:the\s+)?(?:task\s+)?(.+?)(?:\s+(?:as\s+)?(?:done|complete|completed|finished))?)");
  static const std::regex complete_said = pattern(
      R"((?:i\s+)?(?:finished|completed|did|have\s+done|'ve\s+done|'ve\s+finished|'ve\s+completed|just\s+finished|just\s+did)\s+(?:the\s+)?(?:task\s+)?(.+))");
  static const std::regex complete_is =
      pattern(R"((.+?)\s+is\s+(?:done|finished|complete|completed))");
  static const std::regex complete_with =
      pattern(R"((?:i'm\s+|i\s+am\s+)?done\s+with\s+(?:the\s+)?(.+))");
  // The loop relies on each of these patterns holding the task's name in group 1.
  for (const auto* re : {&complete_verb, &complete_said, &complete_is, &complete_with}) {
    if (match(text, *re, m)) return {IntentKind::Complete, group(m, 1), ""};
  }

  static const std::regex search = pattern(
      R"((?:search(?:\s+for)?|find|look\s+up|look\s+for|where\s+is|where's|show\s+me\s+(?:tasks|notes)\s+about)\s+(?:my\s+)?(.+))");
  if (match(text, search, m)) return {IntentKind::Search, group(m, 1), ""};

  static const std::regex remove = pattern(
      R"((?:delete|remove|trash|get\s+rid\s+of)\s+(?:the\s+)?(?:(task|list|note)\s+)?(.+))");
  // "delete milk" does not say what kind of thing it is, so the last field stays empty.
  if (match(text, remove, m)) return {IntentKind::Delete, group(m, 2), to_lower_ascii(group(m, 1))};

  // The broadest pattern, so it stands last. [\s\S] lets the task text run over several lines,
  // where a dot would stop at the first break.
  static const std::regex add = pattern(
      R"((?:add|create|new|make|remind\s+me\s+to|remember\s+to|todo|to-do|task|i\s+need\s+to|i\s+have\s+to|i\s+must|don't\s+let\s+me\s+forget\s+to)\s*:?\s+(?:a\s+)?(?:new\s+)?(?:task\b\s*(?::|to|called|named)?\s*)?([\s\S]+))");
  // Only trimmed, not passed through group(), so quotes around the text stay.
  if (match(text, add, m)) return {IntentKind::AddTask, std::string(trim(m[1].str())), ""};

  return {IntentKind::Unknown, text, ""};
}

}  // namespace tuvo::assistant
