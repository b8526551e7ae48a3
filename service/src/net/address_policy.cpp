/*
 * Decides whether a connection to an IPv4 or IPv6 address is allowed. Socket addresses and literal
 * hosts are reduced to one of two forms, a host-order 32-bit number or 16 network-order bytes, and
 * go to may_connect_v4 or may_connect_v6. The IPv6 check hands embedded IPv4 addresses to the IPv4
 * check, so both families share one list of refused ranges. No state is kept; the policy only
 * changes the answer for loopback.
 */
#include "net/address_policy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <string>

namespace tuvo::net {

namespace {

struct Range4 {
  std::uint32_t base;
  int prefix;
};

// Packs four octets in host order: v4(10, 0, 0, 0) is 0x0a000000.
constexpr std::uint32_t v4(int a, int b, int c, int d) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(b) << 16) |
         (static_cast<std::uint32_t>(c) << 8) | static_cast<std::uint32_t>(d);
}

// Everything that is not public unicast (IANA special-purpose registry).
constexpr Range4 kRefused4[] = {
    {v4(0, 0, 0, 0), 8},        // "this network"
    {v4(10, 0, 0, 0), 8},       // private
    {v4(100, 64, 0, 0), 10},    // carrier-grade NAT
    {v4(169, 254, 0, 0), 16},   // link-local, cloud metadata
    {v4(172, 16, 0, 0), 12},    // private
    {v4(192, 0, 0, 0), 24},     // protocol assignments
    {v4(192, 0, 2, 0), 24},     // documentation
    {v4(192, 88, 99, 0), 24},   // 6to4 relay anycast
    {v4(192, 168, 0, 0), 16},   // private
    {v4(198, 18, 0, 0), 15},    // benchmarking
    {v4(198, 51, 100, 0), 24},  // documentation
    {v4(203, 0, 113, 0), 24},   // documentation
    {v4(224, 0, 0, 0), 4},      // multicast
    {v4(240, 0, 0, 0), 4},      // reserved, broadcast
};
// Kept out of kRefused4 because the policy can allow it.
constexpr Range4 kLoopback4{v4(127, 0, 0, 0), 8};

bool in_range(std::uint32_t address, const Range4& range) {
  const std::uint32_t mask = range.prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - range.prefix);
  return (address & mask) == (range.base & mask);
}

std::uint32_t embedded_v4(const std::array<std::uint8_t, 16>& a, std::size_t at) {
  return (static_cast<std::uint32_t>(a[at]) << 24) | (static_cast<std::uint32_t>(a[at + 1]) << 16) |
         (static_cast<std::uint32_t>(a[at + 2]) << 8) | static_cast<std::uint32_t>(a[at + 3]);
}

bool starts_with(const std::array<std::uint8_t, 16>& a, std::initializer_list<std::uint8_t> head) {
  std::size_t i = 0;
  for (const auto byte : head) {
    if (a[i++] != byte) return false;
  }
  return true;
}

bool all_zero(const std::array<std::uint8_t, 16>& a, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (a[i] != 0) return false;
  }
  return true;
}

}  // namespace

bool may_connect_v4(std::uint32_t address, const AddressPolicy& policy) {
  if (in_range(address, kLoopback4)) return policy.allow_loopback;
  for (const auto& range : kRefused4) {
    if (in_range(address, range)) return false;
  }
  return true;
}

bool may_connect_v6(const std::array<std::uint8_t, 16>& a, const AddressPolicy& policy) {
  // ::1 and :: (unspecified)
  if (all_zero(a, 0, 15)) return a[15] == 1 && policy.allow_loopback;
  // IPv4-mapped ::ffff:a.b.c.d and IPv4-compatible ::a.b.c.d
  if (all_zero(a, 0, 10) && ((a[10] == 0xff && a[11] == 0xff) || (a[10] == 0 && a[11] == 0))) {
    return may_connect_v4(embedded_v4(a, 12), policy);
  }
  // NAT64 64:ff9b::/96 and its local-use 64:ff9b:1::/48 carry an IPv4 address at the end.
  if (starts_with(a, {0x00, 0x64, 0xff, 0x9b})) return may_connect_v4(embedded_v4(a, 12), policy);
  // 6to4 2002:a.b.c.d::/48
  if (starts_with(a, {0x20, 0x02})) return may_connect_v4(embedded_v4(a, 2), policy);
  // Teredo 2001:0::/32 (the client address is obfuscated: refuse the range outright)
  if (starts_with(a, {0x20, 0x01, 0x00, 0x00})) return false;
  if (starts_with(a, {0x20, 0x01, 0x0d, 0xb8})) return false;                       // documentation
  if (starts_with(a, {0x01, 0x00, 0x00, 0x00}) && all_zero(a, 4, 8)) return false;  // discard
  // This range and the next three also fail the last test, as 0xfc & 0xe0 is 0xe0 and not 0x20.
  if ((a[0] & 0xfe) == 0xfc) return false;                  // unique local fc00::/7
  if (a[0] == 0xfe && (a[1] & 0xc0) == 0x80) return false;  // link-local fe80::/10
  if (a[0] == 0xfe && (a[1] & 0xc0) == 0xc0) return false;  // site-local fec0::/10
  if (a[0] == 0xff) return false;                           // multicast
  // Only global unicast 2000::/3 is public.
  return (a[0] & 0xe0) == 0x20;
}

bool may_connect(const sockaddr* address, socklen_t length, const AddressPolicy& policy) {
  if (address == nullptr) return false;
  // The length is checked before the copy so that memcpy doesn't read past a short address.
  if (address->sa_family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
    sockaddr_in in{};
    std::memcpy(&in, address, sizeof in);
    return may_connect_v4(ntohl(in.sin_addr.s_addr), policy);
  }
  if (address->sa_family == AF_INET6 && length >= static_cast<socklen_t>(sizeof(sockaddr_in6))) {
    sockaddr_in6 in6{};
    std::memcpy(&in6, address, sizeof in6);
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), in6.sin6_addr.s6_addr, bytes.size());
    return may_connect_v6(bytes, policy);
  }
  return false;
}

// An empty result means only that the text is no literal; a name must still be checked when its
// socket address is known.
std::optional<LiteralAddress> literal_address(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  // The inet functions need a terminated string, which a string_view doesn't promise.
  const std::string text(host);
  if (text.empty()) return std::nullopt;
  LiteralAddress out;
  in6_addr six{};
  if (text.find(':') != std::string::npos) {
    // Drop a zone index ("fe80::1%eth0").
    const std::string bare = text.substr(0, text.find('%'));
    if (inet_pton(AF_INET6, bare.c_str(), &six) != 1) return std::nullopt;
    out.v6 = true;
    std::memcpy(out.bytes.data(), six.s6_addr, out.bytes.size());
    return out;
  }
  // inet_aton takes the shorthand forms the resolver does ("127.1", "0x7f000001", "2130706433").
  in_addr four{};
  if (inet_aton(text.c_str(), &four) == 0) return std::nullopt;
  // For 127.1 this gives 0x7f000001, the host order may_connect_v4 expects.
  out.v4 = ntohl(four.s_addr);
  return out;
}

bool may_connect(const LiteralAddress& address, const AddressPolicy& policy) {
  return address.v6 ? may_connect_v6(address.bytes, policy) : may_connect_v4(address.v4, policy);
}

}  // namespace tuvo::net
