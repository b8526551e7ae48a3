// Fetching addresses users give the service: which network addresses may be connected to, and
// the fetch's limits, redirects and validators against a local feed server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <curl/curl.h>

#include <string>

#include "net/address_policy.hpp"
#include "net/outbound_fetch.hpp"
#include "support/feed_server.hpp"

namespace tuvo::net {
namespace {

// Text that is no literal address fails the test and counts as refused. EXPECT_TRUE does not stop
// the function, so the return line checks the optional again before reading it.
bool allowed(const std::string& text, bool loopback = false) {
  const auto literal = literal_address(text);
  EXPECT_TRUE(literal.has_value()) << text;
  return literal && may_connect(*literal, AddressPolicy{loopback});
}

TEST(AddressPolicy, OnlyPublicUnicastAddresses) {
  struct Case {
    const char* address;
    bool allowed;
  };
  const Case cases[] = {
      {"93.184.216.34", true},
      {"8.8.8.8", true},
      {"2606:4700::6810:84e5", true},
      {"127.0.0.1", false},
      {"127.10.0.1", false},
      {"10.1.2.3", false},
      {"172.16.0.1", false},
      {"172.31.255.255", false},
      {"172.32.0.1", true},
      {"192.168.1.1", false},
      {"169.254.169.254", false},  // cloud metadata
      {"100.64.0.1", false},
      {"0.0.0.0", false},
      {"224.0.0.1", false},
      {"255.255.255.255", false},
      {"198.18.0.1", false},
      {"::1", false},
      {"::", false},
      {"::ffff:127.0.0.1", false},
      {"::ffff:10.0.0.1", false},
      {"::ffff:8.8.8.8", true},
      {"64:ff9b::a9fe:a9fe", false},  // NAT64 form of 169.254.169.254
      {"2002:c0a8:0101::1", false},   // 6to4 form of 192.168.1.1
      {"fd00:ec2::254", false},       // unique local (a metadata address)
      {"fe80::1", false},
      {"ff02::1", false},
      {"2001:db8::1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(allowed(c.address), c.allowed) << c.address;
}

TEST(AddressPolicy, ShorthandFormsOfAnAddressAreTheAddress) {
  // The system resolver reads these as 127.0.0.1 and 10.0.0.1.
  for (const char* text : {"2130706433", "0x7f000001", "127.1", "0177.0.0.1", "167772161"}) {
    // allowed() also fails the test when the text is not read as an address, so a refusal here
    // means the number was understood. For example, 2130706433 is 127 * 2^24 + 1, which is
    // 127.0.0.1.
    EXPECT_FALSE(allowed(text)) << text;
  }
  // A host name is not a literal even when it begins like one; it can be judged only once it has
  // been resolved.
  EXPECT_FALSE(literal_address("calendar.example.com").has_value());
  EXPECT_FALSE(literal_address("10.0.0.1.example.com").has_value());
}

TEST(AddressPolicy, LoopbackOnlyWhenAllowedAndNothingElse) {
  EXPECT_TRUE(allowed("127.0.0.1", true));
  EXPECT_TRUE(allowed("::1", true));
  EXPECT_FALSE(allowed("10.0.0.1", true));
  EXPECT_FALSE(allowed("169.254.169.254", true));
}

// Each test gets its own server, so hit counts start at zero. The server listens on a loopback
// address, which the default policy refuses, so tests that want an answer pass loopback().
class OutboundFetch : public ::testing::Test {
 protected:
  // libcurl wants its global setup done before other use of the library; this hook runs once,
  // ahead of the suite's first test.
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  FetchOptions loopback() const {
    FetchOptions o;
    o.policy.allow_loopback = true;
    return o;
  }
  test::FeedServer server;
};

TEST_F(OutboundFetch, ReadsWithValidatorsAndAnswersNotModified) {
  server.serve("/a.ics", "BEGIN:VCALENDAR", test::with_etag("\"v1\""));
  const auto first = fetch_outside(server.url("/a.ics"), {}, loopback());
  EXPECT_FALSE(first.not_modified);
  EXPECT_EQ(first.body, "BEGIN:VCALENDAR");
  EXPECT_EQ(first.validators.etag, "\"v1\"");
  // The validators of the first answer go out with the second request, and the server's answer to
  // the matching tag is reported as not_modified. The tag is carried over into the second result,
  // so a caller can store the validators of either answer.
  const auto second = fetch_outside(server.url("/a.ics"), first.validators, loopback());
  EXPECT_TRUE(second.not_modified);
  EXPECT_EQ(server.last_if_none_match("/a.ics"), "\"v1\"");
  EXPECT_EQ(second.validators.etag, "\"v1\"");
}

// Runs a fetch that must fail and returns the kind of failure. It also checks that the message
// leaves out the URL, since a feed's address can itself be the secret that grants access. If the
// fetch succeeds, the test is marked failed and the returned value only satisfies the return type.
FetchFailure failure_of(const std::string& url, const FetchOptions& options) {
  try {
    fetch_outside(url, {}, options);
  } catch (const FetchError& e) {
    EXPECT_EQ(std::string(e.what()).find(url), std::string::npos) << "the message names the URL";
    return e.failure();
  }
  ADD_FAILURE() << url << " was fetched";
  return FetchFailure::Network;
}

TEST_F(OutboundFetch, RefusesPrivateAndLocalAddressesOnConnect) {
  server.serve("/a.ics", "BEGIN:VCALENDAR");
  const FetchOptions strict;
  EXPECT_EQ(failure_of(server.url("/a.ics"), strict), FetchFailure::RefusedAddress);
  // The same server reached by name: localhost passes as a host name, so the refusal has to come
  // from the address it resolves to.
  EXPECT_EQ(failure_of("http://localhost:" + std::to_string(server.port()) + "/a.ics", strict),
            FetchFailure::RefusedAddress);
  // Permission for loopback does not extend to link-local addresses.
  EXPECT_EQ(failure_of("http://169.254.169.254/latest/meta-data/", loopback()),
            FetchFailure::RefusedAddress);
  // No hit was counted, so the refusal came before any request was sent, not after reading the
  // answer.
  EXPECT_EQ(server.hits("/a.ics"), 0);

  // Names that resolve into private networks, pinned here as a name server would answer; the
  // check is made on the address, so nothing is ever sent there.
  FetchOptions pinned;
  // Each entry has the host:port:address form of libcurl's CURLOPT_RESOLVE.
  pinned.resolve = {"intranet.test:80:10.1.2.3", "metadata.test:80:169.254.169.254"};
  EXPECT_EQ(failure_of("http://intranet.test/feed.ics", pinned), FetchFailure::RefusedAddress);
  EXPECT_EQ(failure_of("http://metadata.test/latest", pinned), FetchFailure::RefusedAddress);
}

// A public first address says nothing about where a redirect leads, so every hop has to pass the
// checks again. A forbidden network address gives RefusedAddress, while a scheme such as file
// gives BadAddress.
TEST_F(OutboundFetch, RedirectsAreCheckedLikeTheFirstAddress) {
  server.serve("/feed.ics", "BEGIN:VCALENDAR");
  server.answer("/moved", test::redirect_to("/feed.ics", 301));
  server.answer("/to-metadata", test::redirect_to("http://169.254.169.254/latest"));
  server.answer("/to-file", test::redirect_to("file:///etc/passwd"));
  server.answer("/loop", test::redirect_to("/loop"));

  EXPECT_EQ(fetch_outside(server.url("/moved"), {}, loopback()).body, "BEGIN:VCALENDAR");
  EXPECT_EQ(failure_of(server.url("/to-metadata"), loopback()), FetchFailure::RefusedAddress);
  EXPECT_EQ(failure_of(server.url("/to-file"), loopback()), FetchFailure::BadAddress);
  EXPECT_EQ(failure_of(server.url("/loop"), loopback()), FetchFailure::TooManyRedirects);
  EXPECT_EQ(server.hits("/loop"), 4);  // the first try and three redirects
}

TEST_F(OutboundFetch, LimitsAndFailedAnswers) {
  server.serve("/big.ics", std::string(4096, 'x'));
  server.answer("/gone", test::status_only(404));
  server.answer("/busy", test::status_only(503));
  auto small = loopback();
  // The body is 4096 bytes, four times this limit.
  small.limits.max_bytes = 1024;
  EXPECT_EQ(failure_of(server.url("/big.ics"), small), FetchFailure::TooLarge);
  // Written out instead of using failure_of(), because the status and transient() are needed as
  // well. A 404 is not worth trying again soon, while a 503 is.
  try {
    fetch_outside(server.url("/gone"), {}, loopback());
    FAIL();
  } catch (const FetchError& e) {
    EXPECT_EQ(e.failure(), FetchFailure::HttpStatus);
    EXPECT_EQ(e.status(), 404);
    EXPECT_FALSE(e.transient());
  }
  try {
    fetch_outside(server.url("/busy"), {}, loopback());
    FAIL();
  } catch (const FetchError& e) {
    EXPECT_TRUE(e.transient());
  }
}

// Surrounding spaces are dropped and webcal, the scheme calendar programs use for subscriptions,
// becomes https. What remains must be http or https with a host; an address with no scheme is
// refused, not completed.
TEST(OutsideUrl, OnlyHttpAddressesWithAHost) {
  const AddressPolicy policy;
  EXPECT_EQ(normalise_outside_url("  webcal://p01-caldav.example.com/published/2/abc  ", policy),
            "https://p01-caldav.example.com/published/2/abc");
  EXPECT_EQ(normalise_outside_url("https://calendar.example.com/x.ics", policy),
            "https://calendar.example.com/x.ics");
  for (const char* bad : {"ftp://example.com/a.ics", "file:///etc/passwd", "example.com/a.ics",
                          "http://", "gopher://example.com", "javascript:alert(1)"}) {
    EXPECT_THROW(normalise_outside_url(bad, policy), FetchError) << bad;
  }
  try {
    // A literal address is already judged here, before any connection is tried. This one is the
    // IPv6-mapped form of 169.254.169.254.
    normalise_outside_url("http://[::ffff:169.254.169.254]/", policy);
    FAIL();
  } catch (const FetchError& e) {
    EXPECT_EQ(e.failure(), FetchFailure::RefusedAddress);
  }
}

}  // namespace
}  // namespace tuvo::net
