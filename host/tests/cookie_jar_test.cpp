// Storing and matching cookies: domain, path, host-only, secure, expiry.
#include <gtest/gtest.h>

#include "cookies/cookie_jar.hpp"
#include "cookies/cookie_time.hpp"

namespace tuvo::cookies {
namespace {

// Midnight UTC on 1 June 2026, handed to both store and cookie_header so that no expiry check
// depends on the real clock. The December 2026 date used further down lies after it and the 1970
// dates lie before it; moving it past December would turn a kept cookie into a removal.
const Instant kNow = std::chrono::sys_days{std::chrono::year{2026} / 6 / 1};

// Fills the three parts in as given, with no parsing, so a test controls exactly the scheme, host
// and path the jar sees.
RequestUrl url(const char* scheme, const char* host, const char* path) {
  return {scheme, host, path};
}

TEST(CookieMatch, DomainMatching) {
  struct Case {
    const char* host;
    const char* domain;
    bool matches;
  } cases[] = {
      {"example.com", "example.com", true},
      {"api.example.com", "example.com", true},
      {"a.b.example.com", "example.com", true},
      {"badexample.com", "example.com", false},
      {"example.com", "api.example.com", false},
      {"com", "example.com", false},
      {"127.0.0.1", "127.0.0.1", true},
      {"10.0.0.1", "0.0.1", false},  // IP addresses only match exactly
      {"[::1]", "[::1]", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(domain_matches(c.host, c.domain), c.matches) << c.host << " / " << c.domain;
  }
}

// The default path is everything before the last slash: "/api/auth/login" is cut at index 9 and
// leaves "/api/auth". When the last slash is the first character, as in "/login", the cut would
// leave nothing, so the result is "/"; an empty request path gives "/" as well.
TEST(CookieMatch, DefaultPathAndPathMatching) {
  EXPECT_EQ(default_path(""), "/");
  EXPECT_EQ(default_path("/"), "/");
  EXPECT_EQ(default_path("/login"), "/");
  EXPECT_EQ(default_path("/api/auth/login"), "/api/auth");
  EXPECT_EQ(default_path("/api/auth/"), "/api/auth");
  struct Case {
    const char* request;
    const char* cookie;
    bool matches;
  } cases[] = {
      {"/", "/", true},         {"/api", "/", true},        {"/api", "/api", true},
      {"/api/x", "/api", true}, {"/api/x", "/api/", true},  {"/apix", "/api", false},
      {"/ap", "/api", false},   {"/api/", "/api/x", false}, {"/API", "/api", false},
  };
  // A cookie path must be a prefix that stops at a segment border: either it ends in a slash
  // itself, or the request goes on with one. So "/api" covers "/api/x" but not "/apix", and the
  // comparison is case-sensitive.
  for (const auto& c : cases) {
    EXPECT_EQ(path_matches(c.request, c.cookie), c.matches) << c.request << " / " << c.cookie;
  }
}

// Without a Domain attribute the cookie is tied to the exact host that set it; even a subdomain
// gets an empty header.
TEST(CookieJar, HostOnlyCookiesGoToTheirHostOnly) {
  CookieJar jar;
  ASSERT_TRUE(jar.store(url("http", "example.com", "/"), "a=1", kNow));
  EXPECT_EQ(jar.cookie_header(url("http", "example.com", "/x"), kNow), "a=1");
  EXPECT_EQ(jar.cookie_header(url("http", "api.example.com", "/"), kNow), "");
}

TEST(CookieJar, DomainCookiesGoToSubdomains) {
  CookieJar jar;
  ASSERT_TRUE(jar.store(url("http", "api.example.com", "/"), "a=1; Domain=example.com", kNow));
  EXPECT_EQ(jar.cookie_header(url("http", "example.com", "/"), kNow), "a=1");
  EXPECT_EQ(jar.cookie_header(url("http", "www.example.com", "/"), kNow), "a=1");
  EXPECT_EQ(jar.cookie_header(url("http", "example.org", "/"), kNow), "");
}

// Covers both ways to be outside the domain: an unrelated one, and one narrower than the host. A
// host may widen a cookie to its parent, but cannot hand it down to a single subdomain. Refusal
// shows in the return value and leaves the jar empty.
TEST(CookieJar, RejectsADomainThatDoesNotCoverTheHost) {
  CookieJar jar;
  EXPECT_FALSE(jar.store(url("http", "example.com", "/"), "a=1; Domain=other.com", kNow));
  EXPECT_FALSE(jar.store(url("http", "example.com", "/"), "a=1; Domain=api.example.com", kNow));
  EXPECT_EQ(jar.size(), 0U);
}

TEST(CookieJar, ADomainThatIsAPublicSuffixIsRefused) {
  struct Case {
    const char* host;
    const char* header;
    const char* same_host;   // what the setting host is sent
    const char* other_host;  // a sibling under the suffix
    const char* sibling;     // what the sibling is sent
  } cases[] = {
      {"tuvo.org", "a=1; Domain=org", "", "evil.org", ""},
      {"tuvo.co.uk", "a=1; Domain=.co.uk", "", "evil.co.uk", ""},
      {"me.github.io", "a=1; Domain=github.io", "", "you.github.io", ""},  // a private suffix
      {"api.tuvo.org", "a=1; Domain=tuvo.org", "a=1", "www.tuvo.org", "a=1"},
      // The suffix's own host keeps it, for itself only.
      {"github.io", "a=1; Domain=github.io", "a=1", "you.github.io", ""},
      {"localhost", "a=1; Domain=localhost", "a=1", "app.localhost", ""},
  };
  for (const auto& c : cases) {
    // A fresh jar for each row, so that no cookie from an earlier row can turn up in these
    // headers.
    CookieJar jar;
    // The answer of store is not read here; the two headers tell the outcomes apart. Both empty
    // means refused, only the first filled means kept as host-only, and both filled means a true
    // domain cookie.
    jar.store(url("https", c.host, "/"), c.header, kNow);
    EXPECT_EQ(jar.cookie_header(url("https", c.host, "/"), kNow), c.same_host) << c.header;
    EXPECT_EQ(jar.cookie_header(url("https", c.other_host, "/"), kNow), c.sibling) << c.header;
  }
}

// The bytes are the UTF-8 forms of an accented letter and a check mark. They come back unquoted
// and unescaped, with the inner space in place.
TEST(CookieJar, UnicodeValuesAreSentAsTheyCame) {
  CookieJar jar;
  ASSERT_TRUE(jar.store(url("http", "example.com", "/"), "name=Zo\xC3\xAB \xE2\x9C\x93", kNow));
  EXPECT_EQ(jar.cookie_header(url("http", "example.com", "/"), kNow),
            "name=Zo\xC3\xAB \xE2\x9C\x93");
}

// With no Path attribute the cookie gets "/api/auth", the directory of the login URL, which covers
// "/api/auth/me" but not "/api/tasks".
TEST(CookieJar, DefaultPathComesFromTheSettingUrl) {
  CookieJar jar;
  jar.store(url("http", "h", "/api/auth/login"), "a=1", kNow);
  EXPECT_EQ(jar.cookie_header(url("http", "h", "/api/auth/me"), kNow), "a=1");
  EXPECT_EQ(jar.cookie_header(url("http", "h", "/api/tasks"), kNow), "");
}

// Both cookies are set over https, so the header for http differs only by the Secure one. They
// share path and time, hence the order in which they were stored.
TEST(CookieJar, SecureCookiesOnlyOverHttps) {
  CookieJar jar;
  jar.store(url("https", "h", "/"), "s=1; Secure", kNow);
  jar.store(url("https", "h", "/"), "p=2", kNow);
  EXPECT_EQ(jar.cookie_header(url("https", "h", "/"), kNow), "s=1; p=2");
  EXPECT_EQ(jar.cookie_header(url("http", "h", "/"), kNow), "p=2");
}

// All three are stored at the same instant, so time cannot settle the order of "b" and "a": the
// order of storing does. "c" was stored last yet leads, because "/api" is longer than "/".
TEST(CookieJar, LongerPathsFirstThenOlderCookies) {
  CookieJar jar;
  const auto where = url("http", "h", "/");
  jar.store(where, "b=1; Path=/", kNow);
  jar.store(where, "a=2; Path=/", kNow);
  jar.store(where, "c=3; Path=/api", kNow);
  EXPECT_EQ(jar.cookie_header(url("http", "h", "/api/x"), kNow), "c=3; b=1; a=2");
}

// Domain, path and name together identify a cookie, so four stores leave three entries. The one at
// "/x" counts in the size but is not sent to "/".
TEST(CookieJar, SameDomainPathAndNameReplaces) {
  CookieJar jar;
  const auto where = url("http", "h", "/");
  jar.store(where, "a=1; Path=/", kNow);
  jar.store(where, "b=2; Path=/", kNow);
  jar.store(where, "a=3; Path=/", kNow);   // keeps its place as the older cookie
  jar.store(where, "a=4; Path=/x", kNow);  // another path: another cookie
  EXPECT_EQ(jar.size(), 3U);
  EXPECT_EQ(jar.cookie_header(url("http", "h", "/"), kNow), "a=3; b=2");
}

// Expires alone would have removed this cookie at once. The second check sits exactly on the
// limit: at kNow plus 60 seconds the cookie is already expired, not one second later.
TEST(CookieJar, MaxAgeWinsOverExpires) {
  CookieJar jar;
  jar.store(url("http", "h", "/"), "a=1; Max-Age=60; Expires=Thu, 01 Jan 1970 00:00:00 GMT", kNow);
  EXPECT_EQ(jar.cookie_header(url("http", "h", "/"), kNow), "a=1");
  EXPECT_EQ(jar.cookie_header(url("http", "h", "/"), kNow + std::chrono::seconds{60}), "");
}

// A server deletes a cookie by setting it again with an expiry in the past. The name, host and
// default path have to equal those of the stored one, which is why both go through the same URL.
TEST(CookieJar, PastExpiryRemovesTheCookie) {
  const char* removals[] = {"a=gone; Max-Age=0", "a=gone; Max-Age=-1",
                            "a=gone; Expires=Thu, 01 Jan 1970 00:00:00 GMT"};
  for (const char* removal : removals) {
    CookieJar jar;
    const auto where = url("http", "h", "/");
    jar.store(where, "a=1; Max-Age=3600", kNow);
    jar.store(where, "b=2", kNow);
    // A removal counts as accepted, so store answers true although the new cookie is not kept.
    EXPECT_TRUE(jar.store(where, removal, kNow));
    EXPECT_EQ(jar.cookie_header(where, kNow), "b=2") << removal;
    // The size shows that the old entry is really gone, not merely left out of the header.
    EXPECT_EQ(jar.size(), 1U) << removal;
  }
}

// A cookie with neither Max-Age nor Expires is a session cookie, so one of the two counts as
// persistent.
TEST(CookieJar, SessionAndPersistentCookies) {
  CookieJar jar;
  const auto where = url("http", "h", "/");
  jar.store(where, "session=1", kNow);
  jar.store(where, "kept=2; Expires=Mon, 14 Dec 2026 10:00:00 GMT", kNow);
  int persistent = 0;
  jar.for_each([&](const Cookie& c) { persistent += c.persistent() ? 1 : 0; });
  EXPECT_EQ(persistent, 1);
}

// These cookies go in through insert, which takes a ready-made Cookie, while store works from a
// URL and a header. The jar holds both, as the size shows, but neither domain kind matches a host.
TEST(CookieJar, NotPresentAndEmptyDomainsAreNeverSent) {
  CookieJar jar;
  for (const auto kind : {DomainKind::NotPresent, DomainKind::Empty}) {
    jar.insert(Cookie{.name = kind == DomainKind::Empty ? "empty" : "absent",
                      .value = "1",
                      .path = "/",
                      .domain = {kind, ""}});
  }
  EXPECT_EQ(jar.size(), 2U);
  EXPECT_EQ(jar.cookie_header(url("http", "h", "/"), kNow), "");
}

}  // namespace
}  // namespace tuvo::cookies
