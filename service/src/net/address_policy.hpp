#pragma once
// Which network addresses the service may connect to when it fetches an address a user gave it
// (a published calendar feed). Only public unicast addresses: never loopback, private ranges,
// link-local (and so the cloud metadata address 169.254.169.254), carrier-grade NAT, multicast,
// documentation or reserved ranges, nor IPv6 forms that embed one of those IPv4 addresses.
//
// The check is made on the address a connection is about to be opened to, not on a host name, so
// a name that resolves (or re-resolves) into a private network is refused as well.
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tuvo::net {

struct AddressPolicy {
  // Loopback addresses (127.0.0.0/8, ::1) are allowed too. For tests that serve a feed on this
  // machine only; off by default and a service setting of its own.
  bool allow_loopback = false;
};

// An IPv4 address in host byte order.
bool may_connect_v4(std::uint32_t address, const AddressPolicy& policy);
bool may_connect_v6(const std::array<std::uint8_t, 16>& address, const AddressPolicy& policy);
// AF_INET and AF_INET6 socket addresses; anything else is refused.
bool may_connect(const sockaddr* address, socklen_t length, const AddressPolicy& policy);

// The address a URL host names directly, when it is an IP literal in any form the system
// resolver accepts ("10.0.0.1", "167772161", "0x7f.1", "[::1]"); nothing for a host name.
struct LiteralAddress {
  bool v6 = false;
  std::uint32_t v4 = 0;
  std::array<std::uint8_t, 16> bytes{};
};
std::optional<LiteralAddress> literal_address(std::string_view host);
bool may_connect(const LiteralAddress& address, const AddressPolicy& policy);

}  // namespace tuvo::net
