// URL checks and the redirect rules as tables.
#include <gtest/gtest.h>

#include "http/message_rules.hpp"
#include "http/redirect.hpp"
#include "http/url.hpp"
#include "http/utf8_lossy.hpp"

namespace tuvo::http {
namespace {

TEST(Url, ParsesAbsoluteHttpAndHttpsOnly) {
  // When error_words is nullptr the last three fields are compared. Otherwise they are nullptr
  // themselves and must not be read.
  struct Case {
    const char* text;
    const char* error_words;  // nullptr: accepted
    const char* host;
    const char* port;
    const char* path;
  } cases[] = {
      {"http://127.0.0.1:8787/api/tasks?x=1", nullptr, "127.0.0.1", "8787", "/api/tasks"},
      {"https://API.Example.com", nullptr, "api.example.com", "443", "/"},
      {"HTTP://h/a", nullptr, "h", "80", "/a"},
      {"http://[::1]:9/", nullptr, "[::1]", "9", "/"},
      {"ftp://h/", "scheme", nullptr, nullptr, nullptr},
      {"mailto:a@b.c", "", nullptr, nullptr, nullptr},
      {"/api/tasks", "invalid URL", nullptr, nullptr, nullptr},
      {"", "invalid URL", nullptr, nullptr, nullptr},
      {"http://", "invalid URL", nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    // Accepted rows show the normal form: scheme and host in any case, host returned in lower
    // case, port filled in as 80 or 443 when left out, "/" for a missing path, no query in the
    // path, and brackets kept around an IPv6 host.
    const auto url = parse_url(c.text);
    if (c.error_words == nullptr) {
      ASSERT_TRUE(url.ok()) << c.text << ": " << url.error();
      EXPECT_EQ(url.value().host, c.host) << c.text;
      EXPECT_EQ(url.value().port, c.port) << c.text;
      EXPECT_EQ(url.value().path, c.path) << c.text;
    } else {
      ASSERT_FALSE(url.ok()) << c.text;
      EXPECT_NE(url.error().find(c.error_words), std::string::npos) << url.error();
    }
  }
}

TEST(Url, EncodesWhatAUrlCannotCarry) {
  // Works byte by byte: the space becomes %20 and the two UTF-8 bytes of the accented letter
  // become %C3%A9.
  EXPECT_EQ(escape_url_text("http://h/search?q=a b&t=caf\xC3\xA9"),
            "http://h/search?q=a%20b&t=caf%C3%A9");
  // Spaces at both ends are dropped, and tabs and newlines are removed wherever they stand.
  // Neither is encoded.
  EXPECT_EQ(escape_url_text("  http://h/a\tb\n "), "http://h/ab");
  // Even "%zz", which is no valid escape, keeps its percent sign and does not turn into "%25zz".
  EXPECT_EQ(escape_url_text("http://h/%41?x=%zz"), "http://h/%41?x=%zz");  // escapes stay
  EXPECT_EQ(escape_url_text("http://h/{\"x\"}"), "http://h/%7B%22x%22%7D");
}

// Takes the parsed URL without checking for an error, so `url` must be one that parse_url accepts.
Hop hop(const char* method, const char* url, Headers headers, std::optional<std::string> body) {
  return Hop{method, parse_url(url).value(), std::move(headers), std::move(body)};
}

TEST(Redirect, MethodBodyAndCredentials) {
  // One header for each rule: Content-Type follows the body, Authorization follows the origin, and
  // x-client-id survives every redirect in the table.
  const Headers sent = {
      {"Content-Type", "application/json"}, {"Authorization", "Bearer t"}, {"x-client-id", "c"}};
  // body_kept and credentials_kept are independent. A POST met by 307 from another host keeps its
  // body and still loses Authorization.
  struct Case {
    const char* method;
    long status;
    const char* to;
    const char* method_after;
    bool body_kept;
    bool credentials_kept;
  } cases[] = {
      {"POST", 301, "http://h/b", "GET", false, true},
      {"POST", 302, "http://h/b", "GET", false, true},
      {"POST", 303, "http://h/b", "GET", false, true},
      {"DELETE", 303, "http://h/b", "GET", false, true},
      {"HEAD", 303, "http://h/b", "HEAD", true, true},
      {"PUT", 301, "http://h/b", "PUT", true, true},
      {"POST", 307, "http://h/b", "POST", true, true},
      {"POST", 308, "http://h:80/b", "POST", true, true},
      {"POST", 307, "http://other/b", "POST", true, false},
      {"GET", 302, "https://h/b", "GET", true, false},
      {"GET", 302, "http://h:8080/b", "GET", true, false},
  };
  for (const auto& c : cases) {
    const Hop next =
        redirected_hop(hop(c.method, "http://h/a", sent, "{}"), c.status, parse_url(c.to).value());
    EXPECT_EQ(next.method, c.method_after) << c.method << " " << c.status;
    EXPECT_EQ(next.body.has_value(), c.body_kept) << c.method << " " << c.status;
    EXPECT_EQ(find_header(next.headers, "content-type") != nullptr, c.body_kept);
    EXPECT_EQ(find_header(next.headers, "authorization") != nullptr, c.credentials_kept) << c.to;
    EXPECT_NE(find_header(next.headers, "x-client-id"), nullptr);
  }
  // Being in the 300s is not enough: 300, 304 and 305 are not followed.
  for (long status : {300L, 304L, 305L, 200L, 404L}) EXPECT_FALSE(is_redirect_status(status));
}

TEST(MessageRules, TokensAndHeaderValues) {
  EXPECT_TRUE(is_token("GET"));
  EXPECT_TRUE(is_token("PROPFIND"));
  EXPECT_TRUE(is_token("x-client-id"));
  EXPECT_FALSE(is_token(""));
  EXPECT_FALSE(is_token("GET /"));
  EXPECT_FALSE(is_token("caf\xC3\xA9"));
  EXPECT_FALSE(is_token("a:b"));
  EXPECT_TRUE(is_sendable_header_value("a\tb c"));
  EXPECT_TRUE(is_sendable_header_value(""));
  EXPECT_FALSE(is_sendable_header_value("a\r\nb"));
  // The length of 3 is needed to get past the NUL; without it the string would end after "a" and
  // be accepted.
  EXPECT_FALSE(is_sendable_header_value(std::string("a\0b", 3)));
  EXPECT_TRUE(is_printable_ascii("a\tb ~"));
  EXPECT_FALSE(is_printable_ascii("caf\xC3\xA9"));
  // 7F is the byte right after "~" (7E), the last printable one.
  EXPECT_FALSE(is_printable_ascii("a\x7F"));
}

// EF BF BD is U+FFFD, the replacement character, in UTF-8.
std::string replacements(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.append("\xEF\xBF\xBD");
  return out;
}

// A lead byte and the bytes that could validly follow it are replaced as one, so E2 82 gives one
// mark. In ED A0 80 the A0 may not follow ED, so all three bytes stand alone and give three.
TEST(Utf8Lossy, ReplacesEachMaximalInvalidSubpart) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"\xFF", replacements(1)},
      {"a\xC3", "a\xEF\xBF\xBD"},  // cut short at the end
      {"\xE2\x82x",
       "\xEF\xBF\xBD"
       "x"},                                  // one replacement for the subpart
      {"\xED\xA0\x80", replacements(3)},      // a surrogate
      {"\xC0\xAF", replacements(2)},          // overlong
      {"\xF4\x90\x80\x80", replacements(4)},  // above U+10FFFF
      {std::string("\0a", 2), std::string("\0a", 2)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_lossy(c.in), c.out);
    // Text is valid exactly when it comes through unchanged, so no row may list broken input as
    // its own output.
    EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out);
  }
}

}  // namespace
}  // namespace tuvo::http
