// Set-Cookie parsing and the cookie-date algorithm.
#include <gtest/gtest.h>

#include "cookies/cookie_time.hpp"
#include "cookies/set_cookie.hpp"

namespace tuvo::cookies {
namespace {

// Builds a UTC instant from its parts. The conversion to sys_days does not reject a day the month
// lacks: 30 February would quietly become 2 March. Expected values therefore have to be real
// dates.
Instant at(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{mo} /
                               std::chrono::day{d}} +
         std::chrono::hours{h} + std::chrono::minutes{mi} + std::chrono::seconds{s};
}

// One row for either date parser; an empty expected value means the text must be refused.
struct DateCase {
  const char* text;
  std::optional<Instant> expected;
};

// The weekday may be long, short or absent, the month name may be in lower case, and the time
// fields may have one digit. Two-digit years land on both sides of the century: 26 is 2026 and 70
// is 1970. Values out of range are refused rather than carried over, so 24:00:00 does not become
// midnight of the next day.
TEST(CookieDate, ParsesTheFormsServersSend) {
  const DateCase cases[] = {
      {"Mon, 14 Dec 2026 10:00:00 GMT", at(2026, 12, 14, 10)},
      {"Monday, 14-Dec-26 10:00:00 GMT", at(2026, 12, 14, 10)},  // RFC 850, two-digit year
      {"Mon Dec 14 10:00:00 2026", at(2026, 12, 14, 10)},        // asctime
      {"14 dec 1999 23:59:59", at(1999, 12, 14, 23, 59, 59)},
      {"Thu, 01 Jan 70 00:00:01 GMT", at(1970, 1, 1, 0, 0, 1)},
      {"Sat, 01-Jan-2000 8:5:3 GMT", at(2000, 1, 1, 8, 5, 3)},
      {"Wed, 31 Dec 9999 23:59:59 GMT", at(9999, 12, 31, 23, 59, 59)},
      {"Mon, 30 Feb 2026 10:00:00 GMT", std::nullopt},  // no such day
      {"Mon, 14 Dec 1600 10:00:00 GMT", std::nullopt},  // before 1601
      {"Mon, 14 Dec 2026 24:00:00 GMT", std::nullopt},
      {"Mon, 32 Dec 2026 10:00:00 GMT", std::nullopt},
      {"Mon, 14 2026 10:00:00 GMT", std::nullopt},  // no month
      {"tomorrow", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_cookie_date(c.text), c.expected) << c.text;
  }
}

// The input carries no weekday, so "Mon" and "Tue" have to be worked out from the date. Each time
// field is padded to two digits.
TEST(CookieDate, WritesHttpDatesAndTimestamps) {
  EXPECT_EQ(format_http_date(at(2026, 12, 14, 10)), "Mon, 14 Dec 2026 10:00:00 GMT");
  EXPECT_EQ(format_http_date(at(2000, 2, 29, 1, 2, 3)), "Tue, 29 Feb 2000 01:02:03 GMT");
  EXPECT_EQ(format_utc_timestamp(at(2026, 12, 14, 10)), "2026-12-14T10:00:00Z");
  EXPECT_EQ(format_utc_timestamp(at(1601, 1, 1)), "1601-01-01T00:00:00Z");
}

// A fraction is cut off to whole seconds, and an offset is taken away to reach UTC: 12:00 at
// +02:00 is 10:00. A text without a zone is refused instead of being read as UTC, and so is one
// with anything after the zone.
TEST(CookieDate, ReadsTimestamps) {
  const DateCase cases[] = {
      {"2026-12-14T10:00:00Z", at(2026, 12, 14, 10)},
      {"2026-12-14T10:00:00.123456789Z", at(2026, 12, 14, 10)},
      {"2026-12-14T12:00:00+02:00", at(2026, 12, 14, 10)},
      {"2026-12-14T10:00:00", std::nullopt},
      {"2026-13-14T10:00:00Z", std::nullopt},
      {"2026-12-14 10:00:00Z", std::nullopt},
      {"2026-12-14T10:00:00Zjunk", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_utc_timestamp(c.text), c.expected) << c.text;
  }
}

// Adding the largest 64-bit count to a present-day instant would overflow, which is undefined for
// signed numbers. The sum stops at the latest or earliest instant instead, while a small step such
// as 60 seconds is exact.
TEST(CookieDate, ClampsArithmetic) {
  const auto now = at(2026, 1, 1);
  EXPECT_EQ(add_seconds_clamped(now, 60), at(2026, 1, 1, 0, 1));
  EXPECT_EQ(add_seconds_clamped(now, std::numeric_limits<std::int64_t>::max()), latest_instant());
  EXPECT_EQ(add_seconds_clamped(now, std::numeric_limits<std::int64_t>::min()), earliest_instant());
}

// One header with everything in it. Spaces around the name and value go but the one inside "abc
// 123" stays; the domain loses its leading dot and its capitals; SameSite is read without regard
// to case.
TEST(SetCookie, ReadsNameValueAndAttributes) {
  const auto c = parse_set_cookie(
      " sid = abc 123 ; Path=/app; Domain=.Example.COM; Max-Age=3600; "
      "Expires=Mon, 14 Dec 2026 10:00:00 GMT; Secure; HttpOnly; SameSite=strict; Partitioned");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "sid");
  EXPECT_EQ(c->value, "abc 123");
  EXPECT_EQ(c->path, "/app");
  EXPECT_EQ(c->domain, "example.com");
  EXPECT_EQ(c->max_age, 3600);
  EXPECT_EQ(c->expires, at(2026, 12, 14, 10));
  EXPECT_TRUE(c->secure);
  EXPECT_TRUE(c->http_only);
  EXPECT_EQ(c->same_site, SameSite::Strict);
  EXPECT_TRUE(c->partitioned);
}

// What a header should give. An empty optional means the attribute counts as not sent. For a
// refused header the columns after accepted are not looked at.
struct AttributeCase {
  const char* header;
  bool accepted;
  std::optional<std::string> path;
  std::optional<std::string> domain;
  std::optional<std::int64_t> max_age;
  std::optional<SameSite> same_site;
};

// Trimming takes only the outer spaces; the multi-byte characters next to them keep each of their
// bytes.
TEST(SetCookie, KeepsUtf8NamesAndValuesOctetForOctet) {
  const auto c = parse_set_cookie("caf\xC3\xA9 = \xE2\x9C\x93 ok ; Path=/");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "caf\xC3\xA9");
  EXPECT_EQ(c->value, "\xE2\x9C\x93 ok");
}

// Two kinds of failure: a bad name, a missing "=" or a forbidden byte refuses the whole cookie,
// while a bad attribute value only drops that attribute. A later attribute replaces an earlier one
// even when it is unusable, so SameSite=bogus after Lax leaves none. Max-Age with too many digits
// is held at the 64-bit maximum, but "1e3" is ignored, not read as 1.
TEST(SetCookie, AttributeRules) {
  const AttributeCase cases[] = {
      {"a=b", true, {}, {}, {}, {}},
      {"a=", true, {}, {}, {}, {}},
      {"=b", false, {}, {}, {}, {}},       // empty name
      {"ab", false, {}, {}, {}, {}},       // no "="
      {"a=b\x01", false, {}, {}, {}, {}},  // control character
      {"a=b\x7F", false, {}, {}, {}, {}},  // DEL
      {"a=b\nc", false, {}, {}, {}, {}},
      {"a=b\tc", true, {}, {}, {}, {}},
      {"a=\xC3\xA9", true, {}, {}, {}, {}},                // UTF-8, as browsers keep it
      {"caf\xC3\xA9=\xE2\x9C\x93", true, {}, {}, {}, {}},  // in the name too
      {"a=\xC3", false, {}, {}, {}, {}},                   // a cut-off sequence
      {"a=\xFF\xFE", false, {}, {}, {}, {}},               // not UTF-8 at all
      {"a=b; Path=relative", true, {}, {}, {}, {}},
      {"a=b; Path=/x; Path=", true, {}, {}, {}, {}},  // the last Path wins, and it is empty
      {"a=b; Path=/x; Path=/y", true, "/y", {}, {}, {}},
      {"a=b; Domain=", true, {}, {}, {}, {}},
      {"a=b; Domain=.", true, {}, {}, {}, {}},
      {"a=b; domain=EXAMPLE.org", true, {}, "example.org", {}, {}},
      {"a=b; Max-Age=abc", true, {}, {}, {}, {}},
      {"a=b; Max-Age=-5", true, {}, {}, -5, {}},
      {"a=b; Max-Age=0", true, {}, {}, 0, {}},
      {"a=b; Max-Age=99999999999999999999999", true, {}, {}, INT64_MAX, {}},
      {"a=b; Max-Age=1e3", true, {}, {}, {}, {}},
      {"a=b; SameSite=Lax", true, {}, {}, {}, SameSite::Lax},
      {"a=b; SameSite=NONE", true, {}, {}, {}, SameSite::None},
      {"a=b; SameSite=Lax; SameSite=bogus", true, {}, {}, {}, {}},
      {"a=b; unknown=1; ;;", true, {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_set_cookie(c.header);
    // An ASSERT, because the optional is dereferenced below. Past this line it has a value exactly
    // when the row expects one, so the refused rows leave the loop on the next line.
    ASSERT_EQ(parsed.has_value(), c.accepted) << c.header;
    if (!parsed) continue;
    EXPECT_EQ(parsed->path, c.path) << c.header;
    EXPECT_EQ(parsed->domain, c.domain) << c.header;
    EXPECT_EQ(parsed->max_age, c.max_age) << c.header;
    EXPECT_EQ(parsed->same_site, c.same_site) << c.header;
  }
}

}  // namespace
}  // namespace tuvo::cookies
