/*
 * Pins how the client's address is worked out from the peer address and X-Forwarded-For. The
 * header is consulted only when the peer lies in the parsed proxy list; its entries are then read
 * from the right, past trusted proxies, to the first address that is not one. What stands further
 * left was supplied by the client itself and has no say.
 */
#include "http/client_address.hpp"

#include <gtest/gtest.h>

namespace tuvo::http {
namespace {

struct Case {
  const char* why;
  const char* peer;
  std::vector<const char*> forwarded;  // X-Forwarded-For fields, in order
  const char* client;
};

TEST(ClientAddress, BelievesXForwardedForOnlyFromTrustedProxies) {
  const auto proxies = TrustedProxies::parse("127.0.0.1, 10.0.0.0/8, fd00::/8");
  ASSERT_TRUE(proxies.has_value());
  const Case cases[] = {
      {"no proxy: the peer", "198.51.100.7", {}, "198.51.100.7"},
      {"an untrusted peer's header is ignored", "198.51.100.7", {"203.0.113.1"}, "198.51.100.7"},
      {"a trusted proxy names the client", "127.0.0.1", {"203.0.113.1"}, "203.0.113.1"},
      {"what the client wrote itself is not believed",
       "127.0.0.1",
       {"1.1.1.1, 203.0.113.1"},
       "203.0.113.1"},
      {"a chain of trusted proxies is walked",
       "10.1.2.3",
       {"203.0.113.1, 10.9.9.9"},
       "203.0.113.1"},
      {"several header fields are one list",
       "127.0.0.1",
       {"1.1.1.1", "203.0.113.1"},
       "203.0.113.1"},
      {"ports and brackets are dropped", "127.0.0.1", {"[2001:db8::5]:443"}, "2001:db8::5"},
      {"an IPv4 entry with a port", "127.0.0.1", {"203.0.113.1:5555"}, "203.0.113.1"},
      {"IPv4-mapped peers read as IPv4", "::ffff:198.51.100.7", {}, "198.51.100.7"},
      {"a trusted proxy without the header is the client", "127.0.0.1", {}, "127.0.0.1"},
      {"an unreadable entry ends the walk", "127.0.0.1", {"unknown"}, "127.0.0.1"},
      {"IPv6 networks", "fd12::1", {"2001:db8::9"}, "2001:db8::9"},
  };
  for (const auto& c : cases) {
    Request request;
    request.remote_address = c.peer;
    // Adding instead of setting keeps repeated fields, which the case with two separate fields
    // needs: both must be read as one list.
    for (const char* f : c.forwarded) request.headers.add("X-Forwarded-For", f);
    EXPECT_EQ(client_address(request, *proxies), c.client) << c.why;
  }
}

TEST(ClientAddress, WithoutTrustedProxiesTheHeaderNeverCounts) {
  Request request;
  request.remote_address = "127.0.0.1";
  request.headers.add("X-Forwarded-For", "203.0.113.1");
  // A default-constructed list holds no networks, so even a loopback peer is not trusted.
  EXPECT_EQ(client_address(request, TrustedProxies{}), "127.0.0.1");
}

TEST(TrustedProxies, ReadsAddressesAndNetworksAndRefusesTheRest) {
  for (const char* good :
       {"127.0.0.1", "10.0.0.0/8,192.168.1.1", "::1", "fd00::/8", " 10.0.0.1 ,"}) {
    EXPECT_TRUE(TrustedProxies::parse(good).has_value()) << good;
  }
  // Prefixes end at 32 bits for IPv4 and 128 for IPv6, and host names are not looked up.
  for (const char* bad : {"localhost", "10.0.0.0/33", "::/129", "10.0.0.1/x", "1.2.3"}) {
    EXPECT_FALSE(TrustedProxies::parse(bad).has_value()) << bad;
  }
  const auto net = TrustedProxies::parse("192.168.0.0/16");
  // A /16 compares the first two octets only: 192.168 matches whatever follows, while 192.169
  // differs in the last compared bit.
  EXPECT_TRUE(net->contains(*parse_ip("192.168.44.1")));
  EXPECT_FALSE(net->contains(*parse_ip("192.169.0.1")));
}

}  // namespace
}  // namespace tuvo::http
