/*
 * Keeps cookies in nested maps and picks those that belong to a request. A Set-Cookie header is
 * parsed, turned into a Cookie by cookie_from_response, and then either inserted or, if already
 * expired, used to remove its stored namesake. cookie_header first drops expired cookies, then
 * filters the rest with sendable_to and sorts them. Whatever alters the maps also raises changes_,
 * which CookieStore relies on to notice unsaved changes, and no empty inner map is left behind by
 * a removal.
 */
#include "cookies/cookie_jar.hpp"

#include <algorithm>
#include <utility>

#include "cookies/cookie_time.hpp"
#include "cookies/public_suffix.hpp"

namespace tuvo::cookies {
namespace {

// The domain kind decides how the host is compared; path and scheme are then checked for both
// sendable kinds. A secure cookie goes out only when the scheme is exactly "https".
bool sendable_to(const Cookie& cookie, const RequestUrl& url) {
  switch (cookie.domain.kind) {
    case DomainKind::HostOnly:
      if (url.host != cookie.domain.value) return false;
      break;
    case DomainKind::Suffix:
      if (!domain_matches(url.host, cookie.domain.value)) return false;
      break;
    case DomainKind::NotPresent:
    case DomainKind::Empty:
      return false;
  }
  if (!path_matches(url.path, cookie.path)) return false;
  return !cookie.secure || url.scheme == "https";
}

}  // namespace

std::optional<Cookie> cookie_from_response(const SetCookie& parsed, const RequestUrl& url,
                                           Instant now) {
  Cookie cookie;
  cookie.name = parsed.name;
  cookie.value = parsed.value;
  cookie.http_only = parsed.http_only;
  cookie.same_site = parsed.same_site;
  cookie.partitioned = parsed.partitioned;
  cookie.secure = parsed.secure;
  cookie.max_age = parsed.max_age;
  cookie.expires = parsed.expires;

  // Max-Age wins over Expires when both are present. Zero or less gives the earliest instant, so
  // store sees the cookie as expired and removes it. With neither attribute expiry stays empty and
  // the cookie is not persistent.
  if (parsed.max_age) {
    cookie.expiry =
        *parsed.max_age <= 0 ? earliest_instant() : add_seconds_clamped(now, *parsed.max_age);
  } else if (parsed.expires) {
    cookie.expiry = parsed.expires;
  }

  // A Domain naming a public suffix ("org", "co.uk") would reach every site
  // under it: such a cookie is kept only by the host of that very name, as a
  // host-only cookie (RFC 6265 section 5.3, step 5).
  std::optional<std::string> domain = parsed.domain;
  if (domain && is_public_suffix(*domain)) {
    if (*domain != url.host) return std::nullopt;
    // Clearing the domain sends the cookie down the host-only branch below.
    domain.reset();
  }
  if (domain) {
    // A server can set a cookie for its own host or a parent domain, but not for a sibling:
    // a.example.org may name example.org, not b.example.org.
    if (!domain_matches(url.host, *domain)) return std::nullopt;
    cookie.domain = CookieDomain{DomainKind::Suffix, std::move(*domain)};
  } else {
    cookie.domain = CookieDomain{DomainKind::HostOnly, url.host};
  }

  cookie.path_from_attribute = parsed.path.has_value();
  cookie.path = parsed.path ? *parsed.path : default_path(url.path);
  return cookie;
}

bool CookieJar::store(const RequestUrl& url, std::string_view set_cookie_header, Instant now) {
  const auto parsed = parse_set_cookie(set_cookie_header);
  if (!parsed) return false;
  auto cookie = cookie_from_response(*parsed, url, now);
  if (!cookie) return false;
  if (cookie->expired(now)) {
    remove(cookie->domain.value, cookie->path, cookie->name);
    // True even if there was nothing to remove, since the header itself was accepted.
    return true;
  }
  insert(std::move(*cookie));
  return true;
}

void CookieJar::insert(Cookie cookie) {
  // The key holds the domain's text but not its kind, so a host-only and a suffix cookie with
  // equal domain, path and name replace each other.
  auto& slot = cookies_[cookie.domain.value][cookie.path];
  const auto existing = slot.find(cookie.name);
  // A replacement keeps the creation time of the cookie it replaces.
  cookie.created = existing != slot.end() ? existing->second.created : next_created_++;
  // The key is a separate copy because the cookie, with its own name inside, is moved in the same
  // call.
  std::string name = cookie.name;
  slot.insert_or_assign(std::move(name), std::move(cookie));
  ++changes_;
}

void CookieJar::remove(const std::string& domain, const std::string& path,
                       const std::string& name) {
  const auto d = cookies_.find(domain);
  if (d == cookies_.end()) return;
  const auto p = d->second.find(path);
  if (p == d->second.end()) return;
  if (p->second.erase(name) != 0) ++changes_;
  // Inner maps are pruned from the inside out; the path entry must go first for the domain's map
  // to be seen as empty.
  if (p->second.empty()) d->second.erase(p);
  if (d->second.empty()) cookies_.erase(d);
}

void CookieJar::drop_expired(Instant now) {
  for (auto d = cookies_.begin(); d != cookies_.end();) {
    for (auto p = d->second.begin(); p != d->second.end();) {
      changes_ +=
          std::erase_if(p->second, [now](const auto& entry) { return entry.second.expired(now); });
      // erase returns the next valid iterator, so the loop must not advance a removed entry
      // itself.
      p = p->second.empty() ? d->second.erase(p) : std::next(p);
    }
    d = d->second.empty() ? cookies_.erase(d) : std::next(d);
  }
}

std::string CookieJar::cookie_header(const RequestUrl& url, Instant now) {
  // Must come before the pointers are collected: they point into the maps and would dangle if
  // their cookies were erased afterwards.
  drop_expired(now);
  std::vector<const Cookie*> matching;
  for (const auto& [domain, by_path] : cookies_) {
    for (const auto& [path, by_name] : by_path) {
      for (const auto& [name, cookie] : by_name) {
        if (sendable_to(cookie, url)) matching.push_back(&cookie);
      }
    }
  }
  std::sort(matching.begin(), matching.end(), [](const Cookie* a, const Cookie* b) {
    // A path of "/docs" (5 characters) goes before "/" (1). For equal lengths the lower creation
    // number wins; insert gives no number twice, so ties cannot occur.
    if (a->path.size() != b->path.size()) return a->path.size() > b->path.size();
    return a->created < b->created;
  });
  std::string header;
  for (const Cookie* cookie : matching) {
    if (!header.empty()) header += "; ";
    header += cookie->name;
    header += '=';
    header += cookie->value;
  }
  return header;
}

void CookieJar::for_each(const std::function<void(const Cookie&)>& visit) const {
  for (const auto& [domain, by_path] : cookies_) {
    for (const auto& [path, by_name] : by_path) {
      for (const auto& [name, cookie] : by_name) visit(cookie);
    }
  }
}

std::optional<Instant> CookieJar::next_expiry() const {
  std::optional<Instant> earliest;
  for_each([&earliest](const Cookie& cookie) {
    // Cookies without an expiry are skipped. The result can lie in the past, because expired
    // cookies stay until cookie_header drops them.
    if (cookie.expiry && (!earliest || *cookie.expiry < *earliest)) earliest = cookie.expiry;
  });
  return earliest;
}

std::size_t CookieJar::size() const {
  std::size_t count = 0;
  for_each([&count](const Cookie&) { ++count; });
  return count;
}

}  // namespace tuvo::cookies
