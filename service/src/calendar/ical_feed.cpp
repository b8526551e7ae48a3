/*
 * Parses iCalendar text with libical into a flat list of events, then expands that list into the
 * occurrences overlapping a window. parse() rejects text that is no calendar, and Impl::read()
 * turns each usable VEVENT into an Event whose times are wall clocks paired with a pointer to a
 * zone. They become instants in expand(), through at(), because dates and floating times depend on
 * the viewer; one parsed feed can thus serve viewers in different zones. The events and zones are
 * filled during parse() and only read afterwards. Conversions through a feed's own VTIMEZONE still
 * go through libical's shared zone data, so they take a mutex.
 */
#include "calendar/ical_feed.hpp"

#include <libical/ical.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <unordered_map>

#include "util/text.hpp"

namespace tuvo::calendar {

namespace {

using domain::Instant;
using domain::LocalDays;
using domain::LocalTime;
using std::chrono::days;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Steps of one recurrence rule in one expansion; a rule ticking every minute cannot go beyond.
constexpr int kMaxSteps = 20000;
// Bounds the events kept from one feed; read() ignores whatever follows once the list is this
// long.
constexpr std::size_t kMaxEvents = 50000;

// The setting is global to libical, so it is made once even when several threads parse their first
// feed together. It has to come before the first parser call.
void configure_libical() {
  static std::once_flag once;
  // Malformed input must be reported, never abort the process.
  std::call_once(once, [] { icalerror_set_errors_are_fatal(0); });
}

struct ComponentDeleter {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// How a time of the feed is to be read.
struct ZoneRef {
  // Decides how at() and wall_at() convert: Named uses `named`, Feed uses `feed`, Utc needs
  // neither. Floating records a TZID that could not be resolved.
  enum class Kind { Utc, Named, Feed, Floating } kind = Kind::Floating;
  std::optional<domain::Zone> named;
  icaltimezone* feed = nullptr;  // owned by the calendar component
};

// A wall-clock time (or a date) of the feed with the zone it is read in.
struct Stamp {
  // The zone pointer inside libical's struct is cleared so that `zone` below is the one place that
  // says how the time is read.
  icaltimetype wall = icaltime_null_time();  // zone always null; is_date for dates
  const ZoneRef* zone = nullptr;             // null for dates and floating times
};

// One VEVENT as read, before any expansion. A cancelled event is kept because its RECURRENCE-ID
// still has to hide the occurrence it cancels. With neither DTEND nor DURATION the defaults stand:
// no length for a timed event, one day for an all-day one.
struct Event {
  std::string uid;
  std::string title;
  Stamp start;
  bool all_day = false;
  long long length_seconds = 0;  // timed events
  int length_days = 1;           // all-day events
  bool busy = true;
  bool cancelled = false;
  std::optional<icalrecurrencetype> rule;  // UNTIL taken out into `until`
  std::optional<Stamp> until;
  std::vector<Stamp> rdates;
  std::vector<Stamp> exdates;
  std::optional<Stamp> recurrence_id;
};

// Expects a time that passed plausible(). A date becomes midnight.
LocalTime wall_time(const icaltimetype& t) {
  const auto day = std::chrono::local_days{std::chrono::year{t.year} /
                                           std::chrono::month{static_cast<unsigned>(t.month)} /
                                           std::chrono::day{static_cast<unsigned>(t.day)}};
  if (t.is_date) return LocalTime{day.time_since_epoch()};
  // A leap second is held at 59, so 23:59:60 reads as 23:59:59 and does not roll over into the
  // next day.
  return LocalTime{day.time_since_epoch() + std::chrono::hours{t.hour} +
                   std::chrono::minutes{t.minute} + seconds{std::min(t.second, 59)}};
}

// The reverse of wall_time(), dropping milliseconds. Rounding down to the day, not towards zero,
// keeps the clock part positive for times before 1970.
icaltimetype to_wall(LocalTime local, bool is_date) {
  const auto day = std::chrono::floor<days>(local);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss<milliseconds> clock{local - day};
  icaltimetype t = icaltime_null_time();
  t.year = int(ymd.year());
  t.month = int(unsigned(ymd.month()));
  t.day = int(unsigned(ymd.day()));
  t.is_date = is_date ? 1 : 0;
  if (!is_date) {
    t.hour = int(clock.hours().count());
    t.minute = int(clock.minutes().count());
    t.second = int(clock.seconds().count());
  }
  return t;
}

// Keeps out values the calendar arithmetic cannot take. The day is not checked against its month:
// 31 April passes, and wall_time() turns it into 1 May.
bool plausible(const icaltimetype& t) {
  return !icaltime_is_null_time(t) && t.year >= 1 && t.year <= 9999 && t.month >= 1 &&
         t.month <= 12 && t.day >= 1 && t.day <= 31;
}

// libical answers null for a property that is absent, and a std::string must not be built from
// null.
std::string text_of(const char* value) { return value == nullptr ? std::string{} : value; }

bool hex_colour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

}  // namespace

struct IcalFeed::Impl {
  // Owns the whole libical tree, which `calendar` and each ZoneRef::feed point into. It must live
  // as long as they are used.
  Component root;
  std::string name = "Calendar feed";
  std::optional<std::string> color;
  std::vector<Event> events;
  // Zones by TZID; node-based so the events' pointers stay valid.
  std::map<std::string, ZoneRef> zones;
  // Shared by all UTC stamps, which hold its address, so an Impl must stay where it was created.
  ZoneRef utc{ZoneRef::Kind::Utc, std::nullopt, nullptr};
  // The feed's own VTIMEZONE rules expand lazily inside libical: conversions through them are
  // serialised.
  mutable std::mutex feed_zone_mutex;

  // Set by read() before any event is read, since zone_for() looks up the feed's VTIMEZONEs in it.
  icalcomponent* calendar = nullptr;

  // Resolves a TZID once and caches the answer, including an unknown one. Null means that no TZID
  // was given.
  const ZoneRef* zone_for(const char* tzid) {
    if (tzid == nullptr || *tzid == '\0') return nullptr;
    const std::string id(tzid);
    if (const auto it = zones.find(id); it != zones.end()) return &it->second;
    ZoneRef ref;
    // Some producers prefix IANA names with a path ("/mozilla.org/20050126_1/America/New_York").
    std::string_view candidate = id;
    // Each try drops the text up to the next slash. The path above needs all four: the whole text,
    // "mozilla.org/20050126_1/America/New_York", "20050126_1/America/New_York", then
    // "America/New_York".
    for (int tries = 0; tries < 4 && !ref.named; ++tries) {
      ref.named = domain::Zone::named(candidate);
      const auto slash = candidate.find('/');
      if (slash == std::string_view::npos) break;
      candidate = candidate.substr(slash + 1);
    }
    // The system's rules win over a VTIMEZONE of the same name; the feed's own is asked for only
    // when no IANA name was found.
    if (ref.named) {
      ref.kind = ZoneRef::Kind::Named;
    } else if (icaltimezone* own = icalcomponent_get_timezone(calendar, tzid); own != nullptr) {
      ref.kind = ZoneRef::Kind::Feed;
      ref.feed = own;
    } else {
      ref.kind = ZoneRef::Kind::Floating;  // unknown zone: read in the viewer's
    }
    return &zones.emplace(id, std::move(ref)).first->second;
  }

  Stamp stamp(icalproperty* property, icaltimetype t) {
    Stamp s;
    // Must be read before the zone is cleared on the next line, because libical marks UTC through
    // that zone pointer.
    const bool is_utc = icaltime_is_utc(t) != 0;
    t.zone = nullptr;
    s.wall = t;
    if (t.is_date) return s;
    if (is_utc) {
      s.zone = &utc;
      return s;
    }
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (tzid != nullptr) s.zone = zone_for(icalparameter_get_tzid(tzid));
    // An unresolved zone is stored as null, the same as no zone, so both are later read in the
    // viewer's.
    if (s.zone != nullptr && s.zone->kind == ZoneRef::Kind::Floating) s.zone = nullptr;
    return s;
  }

  Instant at(const Stamp& s, const domain::Zone& viewer) const {
    const LocalTime local = wall_time(s.wall);
    if (s.wall.is_date || s.zone == nullptr) return viewer.toInstant(local);
    switch (s.zone->kind) {
      case ZoneRef::Kind::Utc:
        return Instant{local.time_since_epoch()};
      case ZoneRef::Kind::Named:
        return s.zone->named->toInstant(local);
      case ZoneRef::Kind::Feed: {
        // Const does not make this conversion read-only: libical may extend the zone's expanded
        // changes while answering, and expand() can run on several threads.
        const std::scoped_lock lock(feed_zone_mutex);
        const icaltimetype wall = s.wall;
        return Instant{seconds{icaltime_as_timet_with_zone(wall, s.zone->feed)}};
      }
      case ZoneRef::Kind::Floating:
        break;
    }
    return viewer.toInstant(local);
  }

  // The wall time in the event's zone at which an instant falls.
  icaltimetype wall_at(Instant instant, const Stamp& like, const domain::Zone& viewer) const {
    // Picks the zone by the same cases as at(), so a time converted back lands on the same clock
    // as `like`.
    if (like.wall.is_date || like.zone == nullptr) {
      return to_wall(viewer.toLocal(instant), like.wall.is_date != 0);
    }
    switch (like.zone->kind) {
      case ZoneRef::Kind::Utc:
        return to_wall(LocalTime{instant.time_since_epoch()}, false);
      case ZoneRef::Kind::Named:
        return to_wall(like.zone->named->toLocal(instant), false);
      case ZoneRef::Kind::Feed: {
        const std::scoped_lock lock(feed_zone_mutex);
        // Rounded down to whole seconds, as libical counts them; the 0 asks for a time, not a
        // date.
        icaltimetype t = icaltime_from_timet_with_zone(
            std::chrono::floor<seconds>(instant).time_since_epoch().count(), 0, like.zone->feed);
        t.zone = nullptr;
        return t;
      }
      case ZoneRef::Kind::Floating:
        break;
    }
    return to_wall(viewer.toLocal(instant), false);
  }

  void read_calendar_properties(icalcomponent* cal) {
    for (icalproperty* p = icalcomponent_get_first_property(cal, ICAL_X_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(cal, ICAL_X_PROPERTY)) {
      const std::string x = to_lower_ascii(text_of(icalproperty_get_x_name(p)));
      const std::string value{trim(text_of(icalproperty_get_x(p)))};
      if (x == "x-wr-calname" && !value.empty()) name = value;
      // Only the first seven characters count, so "#FF8800CC" gives "#ff8800".
      if (x == "x-apple-calendar-color" && value.size() >= 7 && value[0] == '#' &&
          hex_colour(value.substr(0, 7))) {
        color = to_lower_ascii(value.substr(0, 7));
      }
    }
  }

  void read_event(icalcomponent* comp) {
    icalproperty* dtstart = icalcomponent_get_first_property(comp, ICAL_DTSTART_PROPERTY);
    // An event without a usable start is left out altogether, since nothing could be placed in
    // time.
    if (dtstart == nullptr) return;
    const icaltimetype start_time = icalproperty_get_dtstart(dtstart);
    if (!plausible(start_time)) return;
    Event e;
    e.uid = text_of(icalcomponent_get_uid(comp));
    e.title = std::string(trim(text_of(icalcomponent_get_summary(comp))));
    if (e.title.empty()) e.title = "Busy";
    e.start = stamp(dtstart, start_time);
    e.all_day = start_time.is_date != 0;
    e.cancelled = icalcomponent_get_status(comp) == ICAL_STATUS_CANCELLED;

    icalproperty* transp = icalcomponent_get_first_property(comp, ICAL_TRANSP_PROPERTY);
    const auto transparency = transp ? icalproperty_get_transp(transp) : ICAL_TRANSP_NONE;
    // A missing TRANSP arrives as NONE, which leaves a timed event busy and an all-day event free.
    e.busy = e.all_day ? transparency == ICAL_TRANSP_OPAQUE
                       : transparency != ICAL_TRANSP_TRANSPARENT &&
                             transparency != ICAL_TRANSP_TRANSPARENTNOCONFLICT;

    // Lengths are fixed at parse time, when no viewer is known. Floating ends are both read as
    // UTC, so 09:00 to 10:30 gives 5400 seconds; zoned ends use their own zones.
    const domain::Zone reference = domain::Zone::utc();
    if (icalproperty* dtend = icalcomponent_get_first_property(comp, ICAL_DTEND_PROPERTY)) {
      const icaltimetype end_time = icalproperty_get_dtend(dtend);
      if (plausible(end_time)) {
        const Stamp end = stamp(dtend, end_time);
        if (e.all_day) {
          const auto span = std::chrono::floor<days>(wall_time(end.wall)) -
                            std::chrono::floor<days>(wall_time(e.start.wall));
          // DTEND is the day after the last one: 10 to 12 March is 2 days. An end equal to the
          // start still gives 1.
          e.length_days = std::max(1, int(span.count()));
        } else {
          const auto span = at(end, reference) - at(e.start, reference);
          e.length_seconds = std::max<long long>(0, std::chrono::floor<seconds>(span).count());
        }
      }
    } else if (icalproperty* dur = icalcomponent_get_first_property(comp, ICAL_DURATION_PROPERTY)) {
      const int total = icaldurationtype_as_int(icalproperty_get_duration(dur));
      if (e.all_day) {
        // P2D is 172800 seconds, hence 2 days; PT12H divides to 0 and is raised to 1.
        e.length_days = std::max(1, total / 86400);
      } else {
        e.length_seconds = std::max(0, total);
      }
    }

    if (icalproperty* rrule = icalcomponent_get_first_property(comp, ICAL_RRULE_PROPERTY)) {
      icalrecurrencetype rule = icalproperty_get_rrule(rrule);
      if (rule.freq != ICAL_NO_RECURRENCE) {
        // UNTIL is taken out of the rule and compared as an instant in expand(), because it may be
        // in UTC while the rule steps in the event's local time. Without a UTC mark it is read in
        // the start's zone.
        if (!icaltime_is_null_time(rule.until)) {
          Stamp until;
          const bool utc = icaltime_is_utc(rule.until) != 0;
          until.wall = rule.until;
          until.wall.zone = nullptr;
          until.zone = until.wall.is_date ? nullptr : (utc ? &utc_ref() : e.start.zone);
          e.until = until;
          rule.until = icaltime_null_time();
        }
        e.rule = rule;
      }
    }
    for (icalproperty* p = icalcomponent_get_first_property(comp, ICAL_RDATE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(comp, ICAL_RDATE_PROPERTY)) {
      const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
      // An RDATE may hold a period in place of a time; its time is then null and the period's
      // start is used.
      const icaltimetype t = icaltime_is_null_time(value.time) ? value.period.start : value.time;
      if (plausible(t)) e.rdates.push_back(stamp(p, t));
    }
    for (icalproperty* p = icalcomponent_get_first_property(comp, ICAL_EXDATE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(comp, ICAL_EXDATE_PROPERTY)) {
      const icaltimetype t = icalproperty_get_exdate(p);
      if (plausible(t)) e.exdates.push_back(stamp(p, t));
    }
    if (icalproperty* rid = icalcomponent_get_first_property(comp, ICAL_RECURRENCEID_PROPERTY)) {
      const icaltimetype t = icalproperty_get_recurrenceid(rid);
      if (plausible(t)) e.recurrence_id = stamp(rid, t);
    }
    events.push_back(std::move(e));
  }

  // Reaches the member from read_event(), where a local flag named `utc` hides it.
  const ZoneRef& utc_ref() const { return utc; }

  void read(icalcomponent* cal) {
    calendar = cal;
    read_calendar_properties(cal);
    for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
         c != nullptr && events.size() < kMaxEvents;
         c = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
      read_event(c);
    }
  }

  std::vector<FeedOccurrence> expand(Instant from, Instant to, const domain::Zone& viewer) const;
};

namespace {

struct Window {
  Instant from;
  Instant to;
};

std::string occurrence_key(const std::string& uid, Instant original) {
  return uid + "|" + domain::formatInstant(original);
}

}  // namespace

std::vector<FeedOccurrence> IcalFeed::Impl::expand(Instant from, Instant to,
                                                   const domain::Zone& viewer) const {
  std::vector<FeedOccurrence> out;
  if (to <= from) return out;

  // Moved or cancelled occurrences, by the event's UID and the original start they replace.
  std::unordered_map<std::string, std::vector<Instant>> replaced;
  // Gathered in a pass of its own because a replacement may stand before or after its recurring
  // event in the feed. Cancelled ones are included: they hide the original and show nothing
  // instead.
  for (const auto& e : events) {
    if (e.recurrence_id) replaced[e.uid].push_back(at(*e.recurrence_id, viewer));
  }

  // `original` differs from `start` only for a moved occurrence. One moved from 09:00 to 14:00 is
  // placed at 14:00 but keeps the key of 09:00.
  const auto emit = [&](const Event& e, Instant start, Instant original) {
    FeedOccurrence o;
    o.start = start;
    if (e.all_day) {
      const auto first = std::chrono::floor<days>(viewer.toLocal(start));
      // Counted in the viewer's calendar days, not in 24-hour steps, so the end stays at the start
      // of a day across a clock change.
      o.end = viewer.startOfDay(LocalDays{first + days{e.length_days}});
      o.all_day = true;
    } else {
      o.end = start + seconds{e.length_seconds};
    }
    // An event ending exactly at `from` is outside. One without length has no span to overlap, so
    // it counts when its start lies in the window, `from` included and `to` not.
    const bool overlaps =
        o.end > o.start ? (o.start < to && o.end > from) : (o.start >= from && o.start < to);
    if (!overlaps) return;
    o.key = occurrence_key(e.uid, original);
    o.title = e.title;
    o.busy = e.busy;
    out.push_back(std::move(o));
  };

  for (const auto& e : events) {
    if (e.cancelled) continue;
    if (e.recurrence_id) {
      // An occurrence given on its own (moved, retitled): shown at its own time.
      emit(e, at(e.start, viewer), at(*e.recurrence_id, viewer));
      continue;
    }
    const Instant first = at(e.start, viewer);
    const bool repeats = e.rule.has_value() || !e.rdates.empty();
    if (!repeats) {
      emit(e, first, first);
      continue;
    }
    // Exceptions are compared as instants, so an EXDATE of 08:00 UTC removes a 09:00 start in a
    // zone one hour ahead.
    std::vector<Instant> skip;
    for (const auto& x : e.exdates) skip.push_back(at(x, viewer));
    if (const auto it = replaced.find(e.uid); it != replaced.end()) {
      skip.insert(skip.end(), it->second.begin(), it->second.end());
    }
    // The binary search below needs this order.
    std::sort(skip.begin(), skip.end());
    const auto skipped = [&](Instant start) {
      return std::binary_search(skip.begin(), skip.end(), start);
    };
    const auto length =
        e.all_day ? milliseconds{days{e.length_days}} : milliseconds{seconds{e.length_seconds}};
    std::optional<Instant> until;
    if (e.until) {
      // A date includes its whole day: UNTIL=20240310 allows starts up to 23:59:59.999 on 10 March
      // in the viewer's zone.
      until = e.until->wall.is_date ? at(*e.until, viewer) + days{1} - milliseconds{1}
                                    : at(*e.until, viewer);
    }
    const auto consider = [&](Instant start) {
      if (!skipped(start)) emit(e, start, start);
    };

    // DTSTART is always the first occurrence, whether or not the rule matches it.
    consider(first);
    if (e.rule) {
      // The rule steps on the wall clock and each result is converted afterwards, so a daily 09:00
      // stays at 09:00 when the clocks change.
      icalrecur_iterator* it = icalrecur_iterator_new(*e.rule, e.start.wall);
      if (it != nullptr) {
        // Skip ahead to just before the window where the rule allows it (not with COUNT, which
        // counts from DTSTART).
        const Instant ahead = from - length - days{1};
        // An occurrence begun before the window may reach into it, hence the margin: a window from
        // 10 March 00:00 and a two-hour event restart at 8 March 22:00. Without the jump, an old
        // rule ticking every minute would spend its 20000 steps within 14 days of DTSTART.
        if (e.rule->count == 0 && ahead > first) {
          (void)icalrecur_iterator_set_start(it, wall_at(ahead, e.start, viewer));
        }
        for (int step = 0; step < kMaxSteps; ++step) {
          icaltimetype next = icalrecur_iterator_next(it);
          if (icaltime_is_null_time(next)) break;
          next.zone = nullptr;
          const Instant start = at(Stamp{next, e.start.zone}, viewer);
          if (until && start > *until) break;
          // Results come in time order, so nothing after this one can fall in the window.
          if (start >= to) break;
          // The first occurrence was already considered before the loop.
          if (start != first) consider(start);
        }
        icalrecur_iterator_free(it);
      }
    }
    for (const auto& r : e.rdates) {
      const Instant start = at(r, viewer);
      if (start != first && (!until || start <= *until)) consider(start);
    }
  }

  // The key comes last so that equal occurrences end up side by side; the removal below only
  // compares neighbours.
  std::sort(out.begin(), out.end(), [](const FeedOccurrence& a, const FeedOccurrence& b) {
    if (a.start != b.start) return a.start < b.start;
    if (a.title != b.title) return a.title < b.title;
    return a.key < b.key;
  });
  // An RDATE may repeat a time of the rule: one occurrence each.
  out.erase(
      std::unique(out.begin(), out.end(),
                  [](const FeedOccurrence& a, const FeedOccurrence& b) { return a.key == b.key; }),
      out.end());
  return out;
}

IcalFeed::IcalFeed(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
IcalFeed::~IcalFeed() = default;

std::shared_ptr<const IcalFeed> IcalFeed::parse(std::string_view text) {
  configure_libical();
  // The parser wants a terminated string, which a string_view does not promise.
  const std::string body(text);
  // Turns away other answers, such as a web page, before libical sees them. The marker must begin
  // and end within the first 4096 bytes, in any letter case.
  if (to_lower_ascii(body.substr(0, 4096)).find("begin:vcalendar") == std::string::npos) {
    throw FeedParseError("That address didn't answer with an iCalendar feed.");
  }
  Component root(icalparser_parse_string(body.c_str()));
  if (!root) throw FeedParseError("That calendar feed can't be read.");
  auto impl = std::make_unique<Impl>();
  icalcomponent* calendar = root.get();
  // libical wraps several top-level components in an XROOT; the first calendar among them is used.
  if (icalcomponent_isa(calendar) == ICAL_XROOT_COMPONENT) {
    calendar = icalcomponent_get_first_component(calendar, ICAL_VCALENDAR_COMPONENT);
  }
  if (calendar == nullptr || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
    throw FeedParseError("That address didn't answer with an iCalendar feed.");
  }
  impl->read(calendar);
  // Moving the owner does not move the tree, so the pointers that read() stored remain valid.
  impl->root = std::move(root);
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<const IcalFeed>(new IcalFeed(std::move(impl)));
}

const std::string& IcalFeed::name() const { return impl_->name; }
const std::optional<std::string>& IcalFeed::color() const { return impl_->color; }
std::size_t IcalFeed::event_count() const { return impl_->events.size(); }

std::vector<FeedOccurrence> IcalFeed::expand(domain::Instant from, domain::Instant to,
                                             const domain::Zone& viewer) const {
  return impl_->expand(from, to, viewer);
}

}  // namespace tuvo::calendar
