#pragma once
// Who sent a request: the peer's address, or — when the peer is a proxy the operator trusts —
// the address that proxy reports in X-Forwarded-For. Every per-client limit keys on this.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/request.hpp"

namespace tuvo::http {

// An IPv4 or IPv6 address as 16 bytes (IPv4 as its IPv4-mapped IPv6 form).
struct IpAddress {
  std::array<std::uint8_t, 16> bytes{};
  bool operator==(const IpAddress&) const = default;
};

// Reads "192.0.2.1", "2001:db8::1", "::ffff:192.0.2.1"; also "192.0.2.1:443" and
// "[2001:db8::1]:443" as X-Forwarded-For entries sometimes carry a port.
std::optional<IpAddress> parse_ip(std::string_view text);
// The usual text form; IPv4 (also IPv4-mapped IPv6) as dotted quads.
std::string format_ip(const IpAddress& address);

// The proxies named by the operator: addresses or networks ("10.0.0.0/8", "fd00::/8").
class TrustedProxies {
 public:
  TrustedProxies() = default;
  // A comma-separated list; nothing when an entry is not an address or network.
  static std::optional<TrustedProxies> parse(std::string_view list);

  bool empty() const { return networks_.empty(); }
  bool contains(const IpAddress& address) const;

 private:
  struct Network {
    IpAddress base;
    unsigned prefix = 128;  // bits, counted in the 16-byte form
  };
  std::vector<Network> networks_;
};

// The client's address for `request`: the peer address unless the peer is a trusted proxy, in
// which case the right-most X-Forwarded-For entry that is not itself a trusted proxy (every
// proxy appends the address it received the request from, so entries to the left of that one
// were written by the client and prove nothing). Always in the text form of format_ip when the
// peer address is readable.
std::string client_address(const Request& request, const TrustedProxies& proxies);

}  // namespace tuvo::http
