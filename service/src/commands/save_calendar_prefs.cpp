/*
 * Turns a request body into a change, merges it into the stored row and saves it. Reading the body
 * touches neither the database nor the network; saving checks the merged working day first, then
 * fetches a new feed address, and writes last. The row and the feed's copy are written in one
 * transaction, after which the feed service is told. "calendar" is published even when the values
 * are the same as before.
 */
#include "commands/save_calendar_prefs.hpp"

#include "api_core/json_fields.hpp"
#include "calendar/feed_service.hpp"
#include "domain/instant.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "util/secret_box.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

// The messages below spell these limits out as 2048, -720 and 840, so change both together.
constexpr std::size_t kMaxFeedUrl = 2048;
constexpr int kMinOffsetEast = -12 * 60;
constexpr int kMaxOffsetEast = 14 * 60;

[[noreturn]] void invalid(const char* field, const std::string& message) {
  throw http::ApiError::bad_request("INVALID_FIELD", message, nlohmann::json{{"field", field}});
}

// Absent and null both answer nothing, which leaves the stored value as it is. A fraction such as
// 8.5 is refused, not rounded.
std::optional<int> minutes_field(const nlohmann::json& body, const char* field, int min, int max,
                                 const std::string& message) {
  const auto it = body.find(field);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_number_integer()) invalid(field, message);
  // Compared as a long long before narrowing: 4294967776 would otherwise wrap to 480 in a 32-bit
  // int and pass.
  const auto value = it->get<long long>();
  if (value < min || value > max) invalid(field, message);
  return int(value);
}

[[noreturn]] void feed_refused(const std::string& message) {
  throw http::ApiError::bad_request("INVALID_FEED_URL", message,
                                    nlohmann::json{{"field", "calendarFeedUrl"}});
}

}  // namespace

CalendarPrefsChange read_calendar_prefs_change(const nlohmann::json& body) {
  CalendarPrefsChange change;
  if (const auto url = nullable_string(body, "calendarFeedUrl")) {
    // A blank string becomes an outer value holding nothing, which means removal; leaving feed_url
    // unset would mean no change.
    if (*url && trim(**url).empty()) {
      change.feed_url = std::optional<std::string>{};
    } else {
      change.feed_url = *url;
    }
    if (*change.feed_url && (*change.feed_url)->size() > kMaxFeedUrl) {
      invalid("calendarFeedUrl", "A feed address must be at most 2048 characters.");
    }
  }
  change.workday_start_min =
      minutes_field(body, "workdayStartMin", 0, 1439,
                    "\"workdayStartMin\" must be the minutes after midnight, from 0 to 1439.");
  change.workday_end_min =
      minutes_field(body, "workdayEndMin", 1, 1440,
                    "\"workdayEndMin\" must be the minutes after midnight, from 1 to 1440.");
  change.tz_offset_minutes =
      minutes_field(body, "tzOffsetMinutes", kMinOffsetEast, kMaxOffsetEast,
                    "\"tzOffsetMinutes\" must be the minutes east of UTC, from -720 to 840.");
  return change;
}

store::CalendarPrefsRow save_calendar_prefs(Context& ctx, const CalendarPrefsChange& change) {
  auto& deps = ctx.deps();
  const std::string& user = ctx.user_id();
  auto row = deps.db.read([&](soci::session& sql) { return store::calendar_prefs(sql, user); });
  if (change.workday_start_min) row.workday_start_min = *change.workday_start_min;
  if (change.workday_end_min) row.workday_end_min = *change.workday_end_min;
  if (change.tz_offset_minutes) row.tz_offset_minutes = *change.tz_offset_minutes;
  // Checked after the merge, as a change may carry one end alone: with 540 to 1020 stored, a new
  // start of 1080 is refused because 1020 <= 1080.
  if (row.workday_end_min <= row.workday_start_min) {
    invalid("workdayEndMin", "The working day must end after it starts.");
  }

  // A new address is read now (outside any transaction: it may take seconds).
  std::optional<calendar::FreshFeed> fresh;
  // Decides below whether the stored copy is dropped and the feed service told.
  bool feed_changed = false;
  if (change.feed_url) {
    if (!*change.feed_url) {
      // Removing a feed that was never set doesn't count as a change.
      feed_changed = row.feed_digest.has_value();
      row.feed_url_sealed.reset();
      row.feed_digest.reset();
    } else {
      std::string url;
      try {
        url = net::normalise_outside_url(**change.feed_url, deps.feeds.policy());
      } catch (const net::FetchError& e) {
        feed_refused(e.what());
      }
      // Taken after normalising, so two spellings that normalise alike count as the same feed and
      // aren't fetched again.
      const std::string digest = deps.secrets.digest(url);
      // With no feed stored the digest is empty and differs from any string, so a first address
      // takes this path.
      if (digest != row.feed_digest) {
        feed_changed = true;
        try {
          fresh = deps.feeds.fetch_now(url);
        } catch (const net::FetchError& e) {
          // A transient fault falls through with `fresh` empty: the address is stored without a
          // copy.
          if (!e.transient())
            feed_refused(std::string("Couldn't use that feed address: ") + e.what());
        } catch (const calendar::FeedParseError& e) {
          feed_refused(e.what());
        }
        row.feed_url_sealed = deps.secrets.seal(url);
        row.feed_digest = digest;
      }
    }
  }

  const std::string now = domain::formatInstant(domain::nowInstant());
  deps.db.write([&](soci::session& sql) {
    store::put_calendar_prefs(sql, user, row, now);
    if (!feed_changed) return;
    // The old copy was read from the previous address, so it goes even when no new one can replace
    // it.
    store::delete_feed_copy(sql, user);
    if (fresh) {
      store::FeedCopyRow copy;
      copy.feed_digest = *row.feed_digest;
      copy.body = fresh->body;
      copy.etag = fresh->validators.etag;
      copy.last_modified = fresh->validators.last_modified;
      copy.fetched_at = now;
      copy.checked_at = now;
      store::put_feed_copy(sql, user, copy);
    }
  });
  // Runs after the commit. A removed feed passes an empty digest; one that couldn't be reached
  // passes its digest with a null feed.
  if (feed_changed) deps.feeds.replaced(user, row.feed_digest, fresh ? fresh->feed : nullptr);
  ctx.publish(events::scope::calendar);
  return row;
}

}  // namespace tuvo::api
