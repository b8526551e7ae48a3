/*
 * Reads a repetition written in one of three ways, as an English phrase, an iCalendar RRULE or a
 * Microsoft Graph pattern, and turns it into a RecurrenceRule. Each reader collects a frequency,
 * an interval and weekdays (0 is Sunday) and passes them to make, which applies the limits. When
 * no frequency can be told, the result is empty. Details such as the day of the month are not
 * carried over: "every 15th" becomes a plain monthly rule.
 */
#include "domain/imports/recurrence_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "util/text.hpp"

namespace tuvo::domain::imports {

namespace {

constexpr int kMaxInterval = 1000;

// "!" counts as part of a word, so "every!" stays one word and "every !" gives two;
// rule_from_due_string handles both. Other punctuation only separates: "Day, 9:00" gives "day",
// "9", "00".
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char raw : text) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
    const bool part = std::isalnum(static_cast<unsigned char>(c)) || c == '!';
    if (part) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // built.
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::optional<int> weekday_of(std::string_view word) {
  static constexpr std::array<std::string_view, 7> kNames = {
      "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
  // One letter would be ambiguous ("t", "s"). From two letters on, each prefix fits one day only,
  // so the order of the names decides nothing.
  if (word.size() < 2) return std::nullopt;
  for (int i = 0; i < 7; ++i) {
    const auto name = kNames[static_cast<std::size_t>(i)];
    // "mon", "tue", "tues", "wed", "thu", "thurs", "fri", "sat", "sun" and the full names;
    // two-letter forms ("mo", "tu") as iCalendar writes them.
    if (word.size() <= name.size() && name.substr(0, word.size()) == word) {
      return i;
    }
  }
  return std::nullopt;
}

// "zero" is in the table only so that the index equals the value; the search starts at 1. "other"
// is 2, as in "every other week".
std::optional<int> small_number(std::string_view word) {
  static constexpr std::array<std::string_view, 13> kWords = {
      "zero",  "one",   "two",  "three", "four",   "five",  "six",
      "seven", "eight", "nine", "ten",   "eleven", "twelve"};
  for (std::size_t i = 1; i < kWords.size(); ++i) {
    if (word == kWords[i]) return static_cast<int>(i);
  }
  if (word == "other") return 2;
  // At most four digits, so the sum stays within 9999 and cannot overflow before it is capped at
  // kMaxInterval.
  if (word.empty() || word.size() > 4) return std::nullopt;
  int value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1) return std::nullopt;
  return std::min(value, kMaxInterval);
}

// "15th", "1st", "2nd", "3rd": a day of the month.
bool is_ordinal_day(std::string_view word) {
  // Three characters are the shortest form, one digit and the suffix, so a bare "th" is refused.
  if (word.size() < 3) return false;
  const auto suffix = word.substr(word.size() - 2);
  if (suffix != "st" && suffix != "nd" && suffix != "rd" && suffix != "th") return false;
  return std::all_of(word.begin(), word.end() - 2, [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<RecurrenceFreq> unit_of(std::string_view word) {
  if (word == "day" || word == "days") return RecurrenceFreq::Day;
  if (word == "week" || word == "weeks") return RecurrenceFreq::Week;
  if (word == "month" || word == "months") return RecurrenceFreq::Month;
  if (word == "year" || word == "years") return RecurrenceFreq::Year;
  return std::nullopt;
}

// The three readers build their rules here, which keeps the interval within 1 to kMaxInterval
// whatever they pass.
RecurrenceRule make(RecurrenceFreq freq, int interval, bool after_completion,
                    std::vector<int> weekdays = {}) {
  RecurrenceRule rule;
  rule.mode = after_completion ? RecurrenceMode::AfterCompletion : RecurrenceMode::Fixed;
  rule.freq = freq;
  rule.interval = std::clamp(interval, 1, kMaxInterval);
  rule.weekdays = std::move(weekdays);
  return normaliseRule(std::move(rule));
}

// Words that end the repetition part of a due string: a time, a start or an end.
bool ends_pattern(std::string_view word) {
  return word == "at" || word == "starting" || word == "from" || word == "until" ||
         word == "ending" || word == "for" || word == "starts" || word == "ends" ||
         word == "before";
}

}  // namespace

std::optional<RecurrenceRule> rule_from_due_string(std::string_view text) {
  auto words = words_of(text);
  // Drops everything from the first stop word on. In "every monday at 9" the 9 would otherwise be
  // taken for a day of the month and turn a weekly rule into a monthly one.
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (ends_pattern(words[i])) {
      words.resize(i);
      break;
    }
  }
  if (words.empty()) return std::nullopt;
  const auto& first = words.front();
  static constexpr std::array<std::pair<std::string_view, RecurrenceFreq>, 4> kAdverbs = {
      {{"daily", RecurrenceFreq::Day},
       {"weekly", RecurrenceFreq::Week},
       {"monthly", RecurrenceFreq::Month},
       {"yearly", RecurrenceFreq::Year}}};
  for (const auto& [word, freq] : kAdverbs) {
    if (first == word) return make(freq, 1, false);
  }
  if (first == "annually") return make(RecurrenceFreq::Year, 1, false);
  bool after_completion = false;
  std::size_t i = 0;
  if (first == "every!") {
    after_completion = true;
    i = 1;
  } else if (first == "every" || first == "each") {
    i = 1;
    // "every !" written with a space: the mark arrives as its own word.
    if (i < words.size() && words[i] == "!") {
      after_completion = true;
      ++i;
    }
  } else if (first == "after") {
    // "after 3 days": counted from completion.
    after_completion = true;
    i = 1;
  } else {
    return std::nullopt;
  }
  int interval = 1;
  if (i < words.size()) {
    if (const auto n = small_number(words[i])) {
      interval = *n;
      // "every 3rd day" is an interval only because a unit follows. In "every 15th" or "every 3rd
      // friday" the ordinal is left for the loop below, which reads it as a sign of a monthly
      // rule.
      ++i;
    } else if (is_ordinal_day(words[i]) && i + 1 < words.size() && unit_of(words[i + 1])) {
      // "every 3rd day"
      interval = small_number(words[i].substr(0, words[i].size() - 2)).value_or(1);
      ++i;
    }
  }
  // Nothing after the number: "every 3" is read as every three days, and "every" alone as daily.
  if (i >= words.size()) return make(RecurrenceFreq::Day, interval, after_completion);
  std::optional<RecurrenceFreq> unit = unit_of(words[i]);
  if (unit) ++i;
  // Testing !unit first matters: after "every 3 days" i has moved past the last word, and words[i]
  // must not be read.
  if (!unit && (words[i] == "weekday" || words[i] == "workday" || words[i] == "weekdays" ||
                words[i] == "workdays")) {
    return make(RecurrenceFreq::Week, 1, after_completion, {1, 2, 3, 4, 5});
  }
  if (!unit && (words[i] == "weekend" || words[i] == "weekends")) {
    return make(RecurrenceFreq::Week, 1, after_completion, {0, 6});
  }
  // Hours have no frequency of their own here and become daily. The count is dropped, because six
  // hours are not six days.
  if (!unit && (words[i] == "hour" || words[i] == "hours")) {
    return make(RecurrenceFreq::Day, 1, after_completion);
  }
  std::vector<int> days;
  bool month_day = false;
  bool year_day = false;
  static constexpr std::string_view kMonths =
      "january february march april may june july august september october november december";
  // Only gathers hints; which of them decides is settled after the loop by the order of the tests.
  for (; i < words.size(); ++i) {
    const auto& word = words[i];
    if (word == "and" || word == "on" || word == "the" || word == "of" || word == "in") continue;
    if (const auto day = weekday_of(word)) {
      days.push_back(*day);
    } else if (is_ordinal_day(word) || small_number(word) || word == "last" ||
               unit_of(word) == RecurrenceFreq::Month) {
      // Month names of three letters or more are matched anywhere in kMonths, so "jan" and "sept"
      // are found as well as the full names.
      month_day = true;
    } else if (word.size() >= 3 && kMonths.find(word) != std::string_view::npos) {
      year_day = true;
    }
  }
  // A unit that was named outright wins over the hints. "every 2 weeks on monday" gives weekly,
  // interval 2, weekday 1; with other units the weekdays are dropped.
  if (unit) {
    return make(*unit, interval, after_completion,
                *unit == RecurrenceFreq::Week ? days : std::vector<int>{});
  }
  // From the widest to the narrowest: "every jan 15" sets both flags and must be yearly, and
  // "every 3rd friday" has a weekday too but must be monthly.
  if (year_day) return make(RecurrenceFreq::Year, interval, after_completion);
  if (month_day) return make(RecurrenceFreq::Month, interval, after_completion);
  if (!days.empty()) return make(RecurrenceFreq::Week, interval, after_completion, days);
  return std::nullopt;
}

// "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH" gives weekly, interval 2, weekdays 1 and 4. Parts may come
// in any order, so nothing is decided before the loop ends. Keys other than these three are
// ignored.
std::optional<RecurrenceRule> rule_from_rrule(std::string_view text) {
  std::string rule{trim(text)};
  if (starts_with_icase(rule, "RRULE:")) rule.erase(0, 6);
  std::optional<RecurrenceFreq> freq;
  int interval = 1;
  std::vector<int> days;
  std::size_t start = 0;
  while (start <= rule.size()) {
    const auto end = std::min(rule.find(';', start), rule.size());
    const std::string part = rule.substr(start, end - start);
    const auto eq = part.find('=');
    if (eq != std::string::npos) {
      const auto key = to_lower_ascii(trim(std::string_view(part).substr(0, eq)));
      const auto value = to_lower_ascii(trim(std::string_view(part).substr(eq + 1)));
      if (key == "freq") {
        if (value == "daily") freq = RecurrenceFreq::Day;
        if (value == "weekly") freq = RecurrenceFreq::Week;
        if (value == "monthly") freq = RecurrenceFreq::Month;
        if (value == "yearly") freq = RecurrenceFreq::Year;
      } else if (key == "interval") {
        // A value that small_number refuses, such as 0, leaves the interval at 1.
        if (const auto n = small_number(value)) interval = *n;
      } else if (key == "byday") {
        std::size_t s = 0;
        while (s <= value.size()) {
          const auto e = std::min(value.find(',', s), value.size());
          auto day = value.substr(s, e - s);
          // "1MO", "-1FR": an ordinal weekday of the month; the weekday alone is kept.
          while (!day.empty() && (day.front() == '+' || day.front() == '-' ||
                                  std::isdigit(static_cast<unsigned char>(day.front())))) {
            day.erase(0, 1);
          }
          // Exactly two letters are required, since weekday_of alone would also take longer
          // prefixes. "-1fr" has become "fr" by now and gives 5.
          if (day.size() == 2) {
            if (const auto d = weekday_of(day)) days.push_back(*d);
          }
          s = e + 1;
        }
      }
    }
    start = end + 1;
  }
  // A missing frequency, or one not listed above such as HOURLY, gives no rule.
  if (!freq) return std::nullopt;
  return make(*freq, interval, false, *freq == RecurrenceFreq::Week ? days : std::vector<int>{});
}

std::optional<RecurrenceRule> rule_from_graph_pattern(const nlohmann::json& pattern) {
  if (!pattern.is_object()) return std::nullopt;
  const auto type = pattern.value("type", std::string{});
  int interval = 1;
  if (const auto it = pattern.find("interval"); it != pattern.end() && it->is_number_integer()) {
    // Clamped while still a long long: 5000000000 becomes 1000, where a cast to int first would
    // change the value.
    interval = static_cast<int>(std::clamp<long long>(it->get<long long>(), 1, kMaxInterval));
  }
  if (type == "daily") return make(RecurrenceFreq::Day, interval, false);
  if (type == "weekly") {
    std::vector<int> days;
    if (const auto it = pattern.find("daysOfWeek"); it != pattern.end() && it->is_array()) {
      for (const auto& day : *it) {
        if (!day.is_string()) continue;
        // weekday_of compares with lower-case names, hence the conversion. Entries that are not
        // strings or not weekdays are skipped, and the rest still count.
        if (const auto d = weekday_of(to_lower_ascii(day.get_ref<const std::string&>()))) {
          days.push_back(*d);
        }
      }
    }
    return make(RecurrenceFreq::Week, interval, false, days);
  }
  // Absolute (a date) and relative (such as the second Tuesday) patterns end in the same rule, as
  // only the frequency and interval are kept.
  if (type == "absoluteMonthly" || type == "relativeMonthly") {
    return make(RecurrenceFreq::Month, interval, false);
  }
  if (type == "absoluteYearly" || type == "relativeYearly") {
    return make(RecurrenceFreq::Year, interval, false);
  }
  return std::nullopt;
}

}  // namespace tuvo::domain::imports
