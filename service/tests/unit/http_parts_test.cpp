// URL decoding, query strings, cookies, content types, headers.
#include <gtest/gtest.h>

#include "http/cookies.hpp"
#include "http/headers.hpp"
#include "http/mime.hpp"
#include "http/url.hpp"

namespace tuvo::http {
namespace {

// Malformed input answers nullopt rather than a partly decoded string. That covers a cut-off
// escape, digits that are not hex, and %00, which would put a NUL into the text.
TEST(PercentDecode, Table) {
  // With plus set, '+' decodes to a space, as in form-encoded queries; in paths it stays a plus.
  struct Case {
    const char* in;
    bool plus;
    std::optional<std::string> out;
  };
  const Case cases[] = {
      {"tasklist%3Asettings", false, "tasklist:settings"},
      {"a+b", false, "a+b"},
      {"a+b", true, "a b"},
      {"%41%62", false, "Ab"},
      {"100%", false, std::nullopt},
      {"%4", false, std::nullopt},
      {"%zz", false, std::nullopt},
      {"a%00b", false, std::nullopt},
      {"%C3%A9", false, "\xC3\xA9"},
      {"", false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(percent_decode(c.in, c.plus), c.out) << c.in;
}

// Bytes are encoded one at a time, so é, two bytes in UTF-8, becomes %C3%A9. The slash is encoded
// too, which keeps a value within one path segment.
TEST(PercentEncode, KeepsUnreservedOnly) {
  EXPECT_EQ(percent_encode("a b&c:d/é~_.-"), "a%20b%26c%3Ad%2F%C3%A9~_.-");
}

// A key without a value reads as an empty string, which differs from a missing key (nullopt). A
// pair that cannot be decoded is dropped without spoiling the rest, and the empty pair in "&&" is
// skipped.
TEST(Query, ParsesAndDecodes) {
  const auto q = parse_query("tzOffset=-60&filter=today&q=a%20b+c&flag&bad=%zz&&x=");
  EXPECT_EQ(query_value(q, "tzOffset"), "-60");
  EXPECT_EQ(query_value(q, "q"), "a b c");
  EXPECT_EQ(query_value(q, "flag"), "");
  EXPECT_EQ(query_value(q, "x"), "");
  EXPECT_EQ(query_value(q, "bad"), std::nullopt);
  EXPECT_EQ(query_value(q, "missing"), std::nullopt);
}

// The whole name must match, so xtuvo_session does not count. Surrounding quotes are removed, and
// a name without '=' is no cookie.
TEST(Cookies, FindsTheNamedCookie) {
  EXPECT_EQ(cookie_value("a=1; tuvo_session=abc; b=2", "tuvo_session"), "abc");
  EXPECT_EQ(cookie_value("tuvo_session=\"q\"", "tuvo_session"), "q");
  EXPECT_EQ(cookie_value("xtuvo_session=abc", "tuvo_session"), std::nullopt);
  EXPECT_EQ(cookie_value("", "tuvo_session"), std::nullopt);
  EXPECT_EQ(cookie_value("tuvo_session", "tuvo_session"), std::nullopt);
}

// Max-Age=0 with an empty value is how a browser is told to delete the cookie.
TEST(Cookies, WritesTheSessionCookie) {
  CookieOptions o;
  o.max_age = std::chrono::seconds(60);
  EXPECT_EQ(session_cookie("s", "v", o), "s=v; Path=/; Max-Age=60; HttpOnly; SameSite=Lax");
  o.secure = true;
  o.max_age = std::chrono::seconds(0);
  EXPECT_EQ(session_cookie("s", "", o), "s=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax; Secure");
}

// The extension is matched without regard to case; an unknown or absent one falls back to
// application/octet-stream.
TEST(Mime, ByExtension) {
  EXPECT_EQ(content_type_for("index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(content_type_for("a.JS"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_for("font.woff2"), "font/woff2");
  EXPECT_EQ(content_type_for("snd-kit01.m4a"), "audio/mp4");
  EXPECT_EQ(content_type_for("Export-Apple-Notes.command"), "application/octet-stream");
  EXPECT_EQ(content_type_for("README"), "application/octet-stream");
}

// set replaces the field whatever its case, so two fields remain instead of three.
TEST(Headers, CaseInsensitive) {
  Headers h;
  h.add("Content-Type", "a");
  h.add("X-A", "1");
  EXPECT_EQ(h.get("content-type"), "a");
  h.set("CONTENT-TYPE", "b");
  EXPECT_EQ(h.get("Content-Type"), "b");
  EXPECT_EQ(h.fields().size(), 2u);
  h.remove("x-a");
  EXPECT_FALSE(h.has("X-A"));
}

// The segments are views into the path, so the path must outlive them; the literals here do.
TEST(SplitPath, DropsEmptySegments) {
  EXPECT_EQ(split_path("/a//b/"), (std::vector<std::string_view>{"a", "b"}));
  EXPECT_TRUE(split_path("/").empty());
}

}  // namespace
}  // namespace tuvo::http
