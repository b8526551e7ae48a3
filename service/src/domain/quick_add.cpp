/*
 * Reads one line of typed text into a priority, an estimate, a due date, a list, labels and the
 * title that remains. Patterns run on an ASCII copy of equal length, and the ranges they find are
 * used on the original text. The kinds are tried in a fixed order and each accepted token claims
 * its bytes, so an earlier kind wins where two overlap. Dates are worked out in local time from
 * the `now` passed in, and the clock is not read here. The same due grammar serves whole entries
 * and plain date phrases, and the label functions turn results back into short text.
 */
#include "domain/quick_add.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <regex>

namespace tuvo::domain {

namespace {

using namespace std::chrono;
using Range = std::pair<std::size_t, std::size_t>;

constexpr int kMaxYear = 9999;
// Up to this value a double holds each whole number exactly, so the conversions to `long long`
// below lose nothing.
constexpr double kMaxSafeInteger = 9007199254740991.0;  // 2^53 - 1

// The patterns see an ASCII shadow of the text: every byte beyond ASCII reads as the letter "a",
// so a letter or digit of any script counts as a word character, and byte offsets stay the same.
std::string shadowOf(std::string_view text) {
  std::string out(text);
  for (auto& c : out) {
    // A two-byte "é" becomes "aa", so "p1é" has no word boundary after the digit and is not read
    // as a priority.
    if (static_cast<unsigned char>(c) >= 0x80) c = 'a';
  }
  return out;
}

// The cast matters: `isspace` is undefined for a negative `char`.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool same(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

// A word pattern: the body, ending at a word boundary. Tokens must also begin at the start of the
// text or after whitespace, which the search checks (std::regex has no look-behind).
std::regex word(const std::string& body, bool icase = true) {
  auto flags = std::regex::ECMAScript;
  if (icase) flags |= std::regex::icase;
  // The body is wrapped in a group so that the boundary applies to each alternative and not just
  // to the last one.
  return std::regex("(?:" + body + ")(?![A-Za-z0-9_])", flags);
}

struct Found {
  Range range;
  std::vector<std::optional<std::string>> groups;  // from the shadow; [0] is the whole match
};

using StartRule = bool (*)(const std::string& text, std::size_t at);

// Keeps a pattern from matching inside other text: "friday" in "#friday" follows a "#", so it is
// no date.
bool tokenStart(const std::string& text, std::size_t at) {
  return at == 0 || isSpace(text[at - 1]);
}

// The first match at or after `from` whose start the rule accepts.
std::optional<Found> firstFrom(const std::regex& pattern, const std::string& text, std::size_t from,
                               StartRule rule = tokenStart) {
  for (std::size_t pos = from; pos <= text.size();) {
    std::smatch m;
    // Tells the engine that a character precedes the starting point, so a later start is not
    // treated as the beginning of the text.
    const auto flags =
        pos > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
    if (!std::regex_search(text.cbegin() + static_cast<long>(pos), text.cend(), m, pattern, flags))
      return std::nullopt;
    // `position` counts from where this search began, hence the added `pos`.
    const std::size_t start = pos + static_cast<std::size_t>(m.position(0));
    if (!rule(text, start)) {
      // Goes on one byte after the refused start, not after the whole match, so a token that
      // begins inside the refused stretch can still be found. In "xp1 p2" the match at 1 is
      // refused and the one at 4 is returned.
      pos = start + 1;
      continue;
    }
    Found found{{start, start + static_cast<std::size_t>(m.length(0))}, {}};
    for (std::size_t i = 0; i < m.size(); ++i) {
      found.groups.push_back(m[i].matched ? std::optional<std::string>(m[i].str()) : std::nullopt);
    }
    return found;
  }
  return std::nullopt;
}

std::optional<Found> firstToken(const std::regex& pattern, const std::string& text) {
  return firstFrom(pattern, text, 0);
}

std::vector<Found> allTokens(const std::regex& pattern, const std::string& text) {
  std::vector<Found> out;
  std::size_t pos = 0;
  while (auto found = firstFrom(pattern, text, pos)) {
    // Goes on after the match, so tokens do not overlap. The `max` moves at least one byte even
    // for an empty match, without which the loop would not end.
    pos = std::max(found->range.second, found->range.first + 1);
    out.push_back(std::move(*found));
  }
  return out;
}

// One flag for each byte of the shadow. Ranges are half-open and must lie within the length given;
// `take` does not check for earlier claims, so callers ask `isFree` first.
class Claims {
 public:
  explicit Claims(std::size_t length) : used_(length, false) {}
  bool isFree(Range r) const {
    for (std::size_t i = r.first; i < r.second; ++i)
      if (used_[i]) return false;
    return true;
  }
  void take(Range r) {
    for (std::size_t i = r.first; i < r.second; ++i) used_[i] = true;
  }

 private:
  std::vector<bool> used_;
};

// Ranges that only touch, such as 0–3 and 3–5, do not overlap.
bool overlap(Range a, Range b) { return a.first < b.second && b.first < a.second; }

// Runs of two or more whitespace characters become one blank; the ends are trimmed.
std::string tidyWhitespace(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (isSpace(text[i])) {
      std::size_t j = i;
      while (j < text.size() && isSpace(text[j])) ++j;
      // A single white-space character is kept as it is, so a lone tab or newline inside the text
      // survives.
      out += j - i >= 2 ? std::string(" ") : std::string(text.substr(i, 1));
      i = j;
    } else {
      out += text[i++];
    }
  }
  const auto first = out.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string::npos) return {};
  const auto last = out.find_last_not_of(" \t\n\v\f\r");
  return out.substr(first, last - first + 1);
}

std::string cutRanges(std::string_view text, std::vector<Range> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::string out;
  std::size_t at = 0;
  for (const auto& [start, end] : ranges) {
    if (start > at) out += text.substr(at, start - at);
    // `max` keeps a range nested in an earlier one from moving the position back, which would copy
    // text that was already cut.
    at = std::max(at, end);
  }
  if (at < text.size()) out += text.substr(at);
  // Cutting a token leaves the blanks on both sides: "Call p1 mum" becomes "Call  mum" and then
  // "Call mum".
  return tidyWhitespace(out);
}

// --- Local calendar arithmetic --------------------------------------------------------------

LocalDays dayOf(LocalTime t) { return floor<days>(t); }

LocalTime::duration hoursOf(int h) { return std::chrono::hours{h}; }
LocalTime::duration minutesOf(int m) { return std::chrono::minutes{m}; }

struct Ymd {
  long long year;
  long long monthIndex;  // 0-based; may run over
  long long day;         // may run over
};

// The local time of a calendar day and time whose month and day may run on into the following
// ones (31 January + 1 month is 3 March in a common year); nothing beyond the years 1 to 9999.
std::optional<LocalTime> localDateTime(Ymd d, int hours = 0, int minutes = 0) {
  long long months = d.year * 12 + d.monthIndex;
  // Division rounded down, which plain `/` does not do below zero. For months = -1 this gives year
  // -1 and month 11, so the month index stays within 0 to 11.
  const long long year = months >= 0 ? months / 12 : -((-months + 11) / 12);
  const long long month = months - year * 12;
  // Years 0 and 10000 pass for now because the day can lead back into range: day 0 of January
  // 10000 is 31 December 9999. The check on the finished date decides.
  if (year < 0 || year > kMaxYear + 1) return std::nullopt;
  // Wide enough to cross all the allowed years (about 3.65 million days) and small enough to keep
  // the calendar types below within their range.
  if (d.day < -4000000 || d.day > 4000000) return std::nullopt;
  const LocalDays first{std::chrono::year{static_cast<int>(year)} /
                        std::chrono::month{static_cast<unsigned>(month + 1)} / 1};
  const LocalDays day = first + days{d.day - 1};
  const auto ymd = year_month_day{day};
  if (static_cast<int>(ymd.year()) < 1 || static_cast<int>(ymd.year()) > kMaxYear)
    return std::nullopt;
  return LocalTime{day.time_since_epoch()} + hoursOf(hours) + minutesOf(minutes);
}

Ymd ymdOf(LocalTime t) {
  const year_month_day ymd{dayOf(t)};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()) - 1,
          static_cast<unsigned>(ymd.day())};
}

// The result is the start of the day: the time of `t` is dropped. With n = 0 it gives today's
// midnight.
std::optional<LocalTime> addLocalDays(LocalTime t, long long n) {
  auto d = ymdOf(t);
  d.day += n;
  return localDateTime(d);
}

// Also drops the time of day, and a day the new month lacks runs on into the month after. `n` must
// be small enough not to overflow the month count; the callers here pass at most 200000.
std::optional<LocalTime> addLocalMonths(LocalTime t, long long n) {
  auto d = ymdOf(t);
  d.monthIndex += n;
  return localDateTime(d);
}

// Sunday is 0, the same numbering as in the `weekdays` table.
unsigned weekdayOf(LocalTime t) { return weekday{dayOf(t)}.c_encoding(); }

// Days from `now` to the next `weekday`, never today.
long long daysUntil(LocalTime now, unsigned target) {
  // The cast makes the subtraction signed and the 7 keeps it from going negative. From Wednesday
  // (3) to Monday (1) it gives (1 - 3 + 7) % 7 = 5.
  const long long n = (static_cast<long long>(target) - weekdayOf(now) + 7) % 7;
  return n == 0 ? 7 : n;
}

// A whole number as JavaScript's Number() reads digits; nothing beyond the safe integers.
std::optional<long long> safeInteger(const std::string& digits) {
  // The largest safe integer has 16 digits, so longer strings are refused before conversion, even
  // if they only have leading zeros.
  if (digits.empty() || digits.size() > 16) return std::nullopt;
  const double value = std::stod(digits);
  if (value > kMaxSafeInteger) return std::nullopt;
  return static_cast<long long>(value);
}

// --- The due grammar ------------------------------------------------------------------------

const std::array<std::pair<const char*, unsigned>, 18>& weekdays() {
  static const std::array<std::pair<const char*, unsigned>, 18> all{{
      {"sun", 0},
      {"sunday", 0},
      {"mon", 1},
      {"monday", 1},
      {"tue", 2},
      {"tues", 2},
      {"tuesday", 2},
      {"wed", 3},
      {"weds", 3},
      {"wednesday", 3},
      {"thu", 4},
      {"thur", 4},
      {"thurs", 4},
      {"thursday", 4},
      {"fri", 5},
      {"friday", 5},
      {"sat", 6},
      {"saturday", 6},
  }};
  return all;
}

std::string weekdayAlternatives() {
  std::vector<std::string> names;
  for (const auto& [name, _] : weekdays()) names.emplace_back(name);
  // The regex tries alternatives from left to right, so longer names go first: "thursday" before
  // "thurs" and "thu".
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : "|") + n;
  return out;
}

unsigned weekdayNamed(const std::string& name) {
  const auto key = lower(name);
  for (const auto& [n, day] : weekdays())
    if (key == n) return day;
  // The same value as Sunday, so this is no sign of failure. The caller passes only names matched
  // by a pattern built from the same table.
  return 0;
}

struct DateMatcher {
  std::regex pattern;
  // An empty result means the words matched but name no usable day; `findDue` then tries the next
  // matcher. As a plain function pointer it takes only lambdas without captures.
  std::optional<LocalTime> (*resolve)(const Found& match, LocalTime now);
  std::optional<int> impliedHour;
};

const std::vector<DateMatcher>& dateMatchers() {
  // The order is the order of preference, whatever the order in the text: "friday or today" gives
  // today, because that matcher comes first.
  static const std::vector<DateMatcher> all = [] {
    std::vector<DateMatcher> m;
    m.push_back({word("today"), [](const Found&, LocalTime now) { return addLocalDays(now, 0); },
                 std::nullopt});
    // The 20 makes this 8pm unless the text also gives a time.
    m.push_back({word("tonight|tonite"),
                 [](const Found&, LocalTime now) { return addLocalDays(now, 0); }, 20});
    m.push_back({word("tomorrow|tmrw|tmr|tmw|tom"),
                 [](const Found&, LocalTime now) { return addLocalDays(now, 1); }, std::nullopt});
    m.push_back({word(R"(next\s+week)"),
                 [](const Found&, LocalTime now) { return addLocalDays(now, 7); }, std::nullopt});
    m.push_back({word(R"(next\s+month)"),
                 [](const Found&, LocalTime now) { return addLocalMonths(now, 1); }, std::nullopt});
    m.push_back({word(R"(in\s+(\d+)\s*(days?|weeks?|months?))"),
                 [](const Found& f, LocalTime now) -> std::optional<LocalTime> {
                   const auto n = safeInteger(*f.groups[1]);
                   if (!n) return std::nullopt;
                   const auto unit = lower(*f.groups[2]);
                   // A prefix test, so "day" and "days" take the same branch.
                   if (unit.rfind("day", 0) == 0) return addLocalDays(now, *n);
                   if (unit.rfind("week", 0) == 0) {
                     // A figure below the cap can still be refused by `localDateTime`, which
                     // allows no year past 9999. A refused phrase claims nothing, so it stays in
                     // the title.
                     if (*n > 1000000) return std::nullopt;
                     return addLocalDays(now, 7 * *n);
                   }
                   if (*n > 200000) return std::nullopt;
                   return addLocalMonths(now, *n);
                 },
                 std::nullopt});
    m.push_back({word(R"((?:(this|next)\s+)?weekend)"),
                 [](const Found& f, LocalTime now) {
                   const bool next = f.groups[1] && lower(*f.groups[1]) == "next";
                   // Counts to Saturday. On a Wednesday "weekend" is 3 days away and "next
                   // weekend" 10; on a Saturday "weekend" means the one a week later.
                   return addLocalDays(now, daysUntil(now, 6) + (next ? 7 : 0));
                 },
                 std::nullopt});
    m.push_back({word("(?:(?:this|next)\\s+)?(" + weekdayAlternatives() + ")"),
                 [](const Found& f, LocalTime now) {
                   // "this" and "next" are matched but not captured, so "friday", "this friday"
                   // and "next friday" all mean the first Friday after today.
                   return addLocalDays(now, daysUntil(now, weekdayNamed(*f.groups[1])));
                 },
                 std::nullopt});
    return m;
  }();
  return all;
}

struct Clock {
  int hours;
  int minutes;
};

struct TimeMatcher {
  std::regex pattern;
  std::optional<Clock> (*resolve)(const Found& match);
};

const std::vector<TimeMatcher>& timeMatchers() {
  static const std::vector<TimeMatcher> all = [] {
    std::vector<TimeMatcher> m;
    // Must come before the 24-hour pattern, which would match the "5:30" of "5:30 pm" and make it
    // morning. The optional "at" is part of the match, so it leaves the title with the time.
    m.push_back({word(R"((?:at\s+)?(\d{1,2})(?::(\d{2}))?\s*(am|pm))"),
                 [](const Found& f) -> std::optional<Clock> {
                   const int hour = std::stoi(*f.groups[1]);
                   const int minutes = f.groups[2] ? std::stoi(*f.groups[2]) : 0;
                   if (hour < 1 || hour > 12 || minutes > 59) return std::nullopt;
                   const bool pm = lower(*f.groups[3]) == "pm";
                   // `hour % 12` turns 12 into 0 before the afternoon is added: 12am is 0, 12pm is
                   // 12 and 5pm is 17.
                   return Clock{hour % 12 + (pm ? 12 : 0), minutes};
                 }});
    // "at" in lower case only.
    m.push_back(
        {word(R"((?:at\s+)?(\d{1,2}):(\d{2}))", false), [](const Found& f) -> std::optional<Clock> {
           const int hours = std::stoi(*f.groups[1]);
           const int minutes = std::stoi(*f.groups[2]);
           if (hours > 23 || minutes > 59) return std::nullopt;
           return Clock{hours, minutes};
         }});
    m.push_back({word("noon|midday"), [](const Found&) -> std::optional<Clock> {
                   return Clock{12, 0};
                 }});
    m.push_back({word("midnight"), [](const Found&) -> std::optional<Clock> {
                   // Hour 0 is the start of the day named, so "tomorrow midnight" is the moment at
                   // which tomorrow begins.
                   return Clock{0, 0};
                 }});
    return m;
  }();
  return all;
}

struct DueWords {
  QuickDue due;
  std::vector<Range> ranges;
};

// Looks for a date and a time independently of each other, so they can stand apart and in either
// order. `claims` is only read; the caller claims the returned ranges.
std::optional<DueWords> findDue(const std::string& shadow, LocalTime now, const Claims& claims) {
  struct DateWords {
    LocalTime day;
    Range range;
    std::optional<int> impliedHour;
  };
  std::optional<DateWords> date;
  for (const auto& matcher : dateMatchers()) {
    const auto match = firstToken(matcher.pattern, shadow);
    // Only the first token of each matcher is considered; when it is claimed, the search moves on
    // to the next matcher.
    if (!match || !claims.isFree(match->range)) continue;
    const auto day = matcher.resolve(*match, now);
    if (!day) continue;
    date = DateWords{*day, match->range, matcher.impliedHour};
    break;
  }
  std::optional<std::pair<Clock, Range>> time;
  for (const auto& matcher : timeMatchers()) {
    const auto match = firstToken(matcher.pattern, shadow);
    if (!match || !claims.isFree(match->range)) continue;
    if (date && overlap(match->range, date->range)) continue;
    if (const auto clock = matcher.resolve(*match)) {
      time = {{*clock, match->range}};
      break;
    }
  }
  if (!date && !time) return std::nullopt;

  // A time without a date means today, even if that time has already passed.
  const auto day = date ? std::optional<LocalTime>(date->day) : addLocalDays(now, 0);
  if (!day) return std::nullopt;
  const auto ymd = ymdOf(*day);
  DueWords out;
  if (date) out.ranges.push_back(date->range);
  std::optional<LocalTime> resolved;
  if (time) {
    // A written time overrides the implied hour: "tonight at 9pm" is 21:00, not 20:00.
    resolved = localDateTime(ymd, time->first.hours, time->first.minutes);
    out.due.hasTime = true;
    out.ranges.push_back(time->second);
  } else if (date && date->impliedHour) {
    resolved = localDateTime(ymd, *date->impliedHour);
    out.due.hasTime = true;
  } else {
    // Noon only fills the field when no time was given; `hasTime` stays false, and readers must
    // check it before using the hour.
    resolved = localDateTime(ymd, 12);
  }
  if (!resolved) return std::nullopt;
  out.due.at = *resolved;
  // The time can stand before the date in the text. `parseQuickAdd` orders chips by their first
  // range, so the earliest has to be in front.
  std::sort(out.ranges.begin(), out.ranges.end());
  return out;
}

// --- Estimates ------------------------------------------------------------------------------

bool notAfterDigitOrDot(const std::string& text, std::size_t at) {
  return at == 0 ||
         (std::isdigit(static_cast<unsigned char>(text[at - 1])) == 0 && text[at - 1] != '.');
}

std::optional<long long> effortMinutes(const std::string& value) {
  // No word boundary after the unit, because in "1h30m" a digit follows the "h" directly.
  static const std::regex hours(R"((\d+(?:\.\d+)?)\s*(?:hours|hour|hrs|hr|h))");
  static const std::regex minutes(R"((\d+)\s*(?:minutes|minute|mins|min|m)(?![A-Za-z0-9_]))");
  const auto text = lower(value);
  const auto h = firstFrom(hours, text, 0, notAfterDigitOrDot);
  const auto m = firstFrom(minutes, text, 0, notAfterDigitOrDot);
  double total = 0;
  // Hours and minutes add up: "1h30m" is 60 + 30 = 90. Digits without a unit are minutes, so "45"
  // is 45.
  if (h || m) {
    if (h) total += std::stod(*h->groups[1]) * 60;
    if (m) total += std::stod(*m->groups[1]);
  } else if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) != 0;
             })) {
    total = std::stod(text);
  } else {
    return std::nullopt;
  }
  // Rounds to the nearest minute, halves up: "0.01h" is 0.6 and becomes 1. A total of zero is
  // refused.
  total = std::floor(total + 0.5);
  if (!(total > 0) || total > kMaxSafeInteger) return std::nullopt;
  return static_cast<long long>(total);
}

// Returns the known label's own spelling, or the name as typed when there is none. The two loops
// make a label named exactly so win over its "@" form, wherever each stands in the list.
std::string resolveLabel(const std::string& name, const std::vector<std::string>& labels) {
  for (const auto& l : labels)
    if (same(l, name)) return l;
  for (const auto& l : labels)
    if (same(l, "@" + name)) return l;
  return name;
}

std::string twoDigits(unsigned v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string clockLabel(LocalTime t) {
  // Subtracting the start of the day leaves the time since midnight, cut to whole minutes.
  const hh_mm_ss clock{floor<std::chrono::minutes>(t - LocalTime{dayOf(t).time_since_epoch()})};
  const auto hours = static_cast<int>(clock.hours().count());
  const auto minutes = static_cast<unsigned>(clock.minutes().count());
  // Both 0 and 12 show as 12: 00:00 is "12am" and 13:05 is "1:05pm".
  const int hour12 = hours % 12 == 0 ? 12 : hours % 12;
  return std::to_string(hour12) + (minutes == 0 ? "" : ":" + twoDigits(minutes)) +
         (hours < 12 ? "am" : "pm");
}

}  // namespace

QuickAddParse parseQuickAdd(std::string_view text, const QuickAddContext& context) {
  static const std::regex priorityToken = word("!?p([123])");
  // The token ends at the first blank, so "~1h 30m" gives an estimate of one hour and leaves "30m"
  // in the title.
  static const std::regex effortToken(R"(~\d[A-Za-z0-9.]*)");
  static const std::regex hashToken(R"(#([A-Za-z0-9][A-Za-z0-9_-]*))");
  static const std::regex atToken(R"(@([A-Za-z0-9][A-Za-z0-9_-]*))");

  const std::string original(text);
  const std::string shadow = shadowOf(text);
  Claims claims(shadow.size());
  QuickAddParse out;
  // The one way a token is accepted: it claims the bytes and records the chip together. The title
  // is later cut by the chips' ranges, so a token that skips this step stays in the title.
  const auto add = [&](QuickChipKind kind, std::string label, std::vector<Range> ranges) {
    for (const auto& r : ranges) claims.take(r);
    out.chips.push_back({kind, std::move(label), std::move(ranges)});
  };
  const auto originalOf = [&](Range r) { return original.substr(r.first, r.second - r.first); };

  // 1. Priority: only the first token counts.
  if (const auto p = firstToken(priorityToken, shadow)) {
    out.priority = std::stoi(*p->groups[1]);
    add(QuickChipKind::Priority, "P" + std::to_string(*out.priority), {p->range});
  }

  // 2. Estimate: the first "~" token with a valid value.
  for (const auto& match : allTokens(effortToken, shadow)) {
    if (!claims.isFree(match.range)) continue;
    const auto minutes = effortMinutes(match.groups[0]->substr(1));
    // A token without a usable value, such as "~0m", is passed over and stays in the title while
    // the next one is tried.
    if (!minutes) continue;
    out.effort = minutes;
    add(QuickChipKind::Effort, effortLabel(*minutes), {match.range});
    break;
  }

  // 3. Due date and time.
  if (auto due = findDue(shadow, context.now, claims)) {
    out.due = due->due;
    add(QuickChipKind::Due, dueLabel(due->due.at, due->due.hasTime, context.now), due->ranges);
  }

  // 4. "#": a list by name (the first only), else a label. 5. "@": always a label.
  std::vector<std::string> hashLabels;
  std::vector<std::string> atLabels;
  // Looks in both groups, so in "#home @home" the second token adds no label and, being unclaimed,
  // stays in the title.
  const auto known = [&](const std::string& label) {
    for (const auto* group : {&hashLabels, &atLabels})
      for (const auto& l : *group)
        if (same(l, label)) return true;
    return false;
  };
  for (const auto& match : allTokens(hashToken, shadow)) {
    if (!claims.isFree(match.range)) continue;
    // Taken from the original, since the shadow has lost the spelling: "#café" matches as "#cafaa"
    // but yields "café".
    const auto name = originalOf(match.range).substr(1);
    const auto list = std::find_if(context.lists.begin(), context.lists.end(),
                                   [&](const QuickAddList& l) { return same(l.name, name); });
    if (list != context.lists.end()) {
      // A further token that names a list is left in the title; it does not become a label either.
      if (out.listId) continue;
      out.listId = list->id;
      add(QuickChipKind::List, list->name, {match.range});
      continue;
    }
    const auto label = resolveLabel(name, context.labels);
    if (known(label)) continue;
    hashLabels.push_back(label);
    add(QuickChipKind::Label, label, {match.range});
  }
  for (const auto& match : allTokens(atToken, shadow)) {
    if (!claims.isFree(match.range)) continue;
    const auto label = resolveLabel(originalOf(match.range).substr(1), context.labels);
    if (known(label)) continue;
    atLabels.push_back(label);
    add(QuickChipKind::Label, label, {match.range});
  }

  // 6–7.
  out.labels = hashLabels;
  // Labels from "#" come before those from "@", whatever their order in the text. The chips below
  // follow the text instead.
  out.labels.insert(out.labels.end(), atLabels.begin(), atLabels.end());
  std::stable_sort(out.chips.begin(), out.chips.end(), [](const QuickChip& a, const QuickChip& b) {
    // `front()` is valid because each chip is added with at least one range.
    return a.ranges.front().first < b.ranges.front().first;
  });
  std::vector<Range> all;
  for (const auto& chip : out.chips) all.insert(all.end(), chip.ranges.begin(), chip.ranges.end());
  out.cleanTitle = cutRanges(original, all);
  return out;
}

std::optional<QuickDue> parseNaturalDate(std::string_view text, LocalTime now) {
  const auto shadow = shadowOf(text);
  // Fresh claims leave the whole text free. Words outside the date and time are ignored, so "lunch
  // friday" gives Friday.
  const auto due = findDue(shadow, now, Claims(shadow.size()));
  if (!due) return std::nullopt;
  return due->due;
}

std::string dueLabel(LocalTime due, bool hasTime, LocalTime now) {
  static constexpr std::array<const char*, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Counts calendar days, not spans of 24 hours: from 23:00 to 01:00 the next night is 1, hence
  // "Tomorrow".
  const auto diff = (dayOf(due) - dayOf(now)).count();
  std::string day;
  if (diff == 0) {
    day = "Today";
  } else if (diff == 1) {
    day = "Tomorrow";
  } else if (diff == -1) {
    // Stops at 6 because a day 7 ahead has today's weekday name. Later days, and those before
    // yesterday, show as day and month, such as "3 May".
    day = "Yesterday";
  } else if (diff >= 2 && diff <= 6) {
    day = kWeekdays[weekdayOf(due)];
  } else {
    const year_month_day ymd{dayOf(due)};
    day = std::to_string(static_cast<unsigned>(ymd.day())) + " " +
          kMonths[static_cast<unsigned>(ymd.month()) - 1];
  }
  return hasTime ? day + " " + clockLabel(due) : day;
}

std::string friendlyDueLabel(Instant due, const Zone& zone, Instant now) {
  const auto local = zone.toLocal(due);
  const hh_mm_ss clock{
      floor<std::chrono::minutes>(local - LocalTime{dayOf(local).time_since_epoch()})};
  const auto h = clock.hours().count();
  const auto m = clock.minutes().count();
  // A due at 23:59 or 00:00 local time is taken as a day without a time, so the label leaves out
  // the clock. Seconds were dropped above, so 23:59:59 counts too. The test needs local time,
  // which is why the zone conversion comes first.
  const bool dateOnly = (h == 23 && m == 59) || (h == 0 && m == 0);
  return dueLabel(local, !dateOnly, zone.toLocal(now));
}

std::string effortLabel(long long minutes) {
  // 45 gives "45m", 120 gives "2h" and 90 gives "1h 30m".
  const long long h = minutes / 60;
  const long long m = minutes % 60;
  if (h == 0) return std::to_string(m) + "m";
  return m == 0 ? std::to_string(h) + "h" : std::to_string(h) + "h " + std::to_string(m) + "m";
}

}  // namespace tuvo::domain
