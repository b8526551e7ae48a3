/*
 * Turns address text into one 16-byte form and uses it to decide which address a request is
 * attributed to. The proxy list is parsed into networks of that same form, so a single bitwise
 * comparison serves IPv4 and IPv6. client_address starts from the peer and moves back through the
 * forwarded hops only as long as each one is a listed proxy.
 */
#include "http/client_address.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

#include "util/text.hpp"

namespace tuvo::http {

namespace {

std::optional<IpAddress> parse_plain(const std::string& text) {
  IpAddress out;
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    out.bytes[10] = 0xff;
    out.bytes[11] = 0xff;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&v4), 4, out.bytes.begin() + 12);
    return out;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&v6), 16, out.bytes.begin());
    return out;
  }
  return std::nullopt;
}

bool is_v4_mapped(const IpAddress& a) {
  return std::all_of(a.bytes.begin(), a.bytes.begin() + 10, [](auto b) { return b == 0; }) &&
         a.bytes[10] == 0xff && a.bytes[11] == 0xff;
}

// False for empty text, so a colon or slash with nothing after it is refused.
bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<IpAddress> parse_ip(std::string_view input) {
  const auto text = trim(input);
  if (text.empty() || text.size() > 64) return std::nullopt;
  if (text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const auto rest = text.substr(close + 1);
    // Only nothing or ":digits" may follow the bracket. The port is checked for its form and then
    // dropped.
    if (!rest.empty() && !(rest.front() == ':' && all_digits(rest.substr(1)))) return std::nullopt;
    return parse_plain(std::string(text.substr(1, close - 1)));
  }
  // The whole text is tried first, so the colons of a bare IPv6 address are not mistaken for a
  // port separator.
  if (auto plain = parse_plain(std::string(text))) return plain;
  // "192.0.2.1:443": one colon, so not IPv6.
  const auto colon = text.find(':');
  if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos &&
      all_digits(text.substr(colon + 1))) {
    auto host = parse_plain(std::string(text.substr(0, colon)));
    if (host && is_v4_mapped(*host)) return host;
  }
  return std::nullopt;
}

std::string format_ip(const IpAddress& address) {
  char buffer[INET6_ADDRSTRLEN] = {};
  if (is_v4_mapped(address)) {
    inet_ntop(AF_INET, address.bytes.data() + 12, buffer, sizeof buffer);
  } else {
    inet_ntop(AF_INET6, address.bytes.data(), buffer, sizeof buffer);
  }
  return buffer;
}

std::optional<TrustedProxies> TrustedProxies::parse(std::string_view list) {
  TrustedProxies out;
  std::size_t start = 0;
  while (start <= list.size()) {
    // Without a further comma this is the list's end, so start moves past it and the loop stops
    // after the last entry.
    const auto comma = std::min(list.find(',', start), list.size());
    const auto entry = trim(list.substr(start, comma - start));
    start = comma + 1;
    if (entry.empty()) continue;
    Network network;
    auto address_text = entry;
    const auto slash = entry.find('/');
    unsigned bits = 0;
    if (slash != std::string_view::npos) {
      address_text = entry.substr(0, slash);
      const auto bits_text = entry.substr(slash + 1);
      // Three digits are enough for 128 and cannot overflow the conversion below.
      if (!all_digits(bits_text) || bits_text.size() > 3) return std::nullopt;
      std::from_chars(bits_text.data(), bits_text.data() + bits_text.size(), bits);
    }
    const auto base = parse_plain(std::string(address_text));
    if (!base) return std::nullopt;
    const bool v4 = is_v4_mapped(*base) && address_text.find(':') == std::string_view::npos;
    const unsigned width = v4 ? 32 : 128;
    if (slash == std::string_view::npos) bits = width;
    if (bits > width) return std::nullopt;
    network.base = *base;
    network.prefix = bits + (128 - width);
    out.networks_.push_back(network);
  }
  return out;
}

bool TrustedProxies::contains(const IpAddress& address) const {
  return std::any_of(networks_.begin(), networks_.end(), [&](const Network& n) {
    for (unsigned bit = 0; bit < n.prefix; ++bit) {
      const unsigned byte = bit / 8;
      const auto mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
      if ((n.base.bytes[byte] & mask) != (address.bytes[byte] & mask)) return false;
    }
    return true;
  });
}

std::string client_address(const Request& request, const TrustedProxies& proxies) {
  const auto peer = parse_ip(request.remote_address);
  if (!peer) return request.remote_address;
  // Any client can send the header, so it is ignored unless the peer is a listed proxy.
  if (proxies.empty() || !proxies.contains(*peer)) return format_ip(*peer);
  // Every X-Forwarded-For field, in order, as one list.
  std::vector<std::string_view> hops;
  for (const auto& field : request.headers) {
    if (!iequals(field.name, "x-forwarded-for")) continue;
    std::string_view value = field.value;
    std::size_t start = 0;
    while (start <= value.size()) {
      const auto comma = std::min(value.find(',', start), value.size());
      hops.push_back(trim(value.substr(start, comma - start)));
      start = comma + 1;
    }
  }
  // Stays the answer when there is no readable hop.
  IpAddress client = *peer;
  for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
    const auto hop = parse_ip(*it);
    if (!hop) break;  // unreadable: trust stops at the last proxy that wrote a readable entry
    client = *hop;
    if (!proxies.contains(*hop)) break;
  }
  return format_ip(client);
}

}  // namespace tuvo::http
