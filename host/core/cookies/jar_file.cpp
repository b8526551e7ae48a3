/*
 * Turns a CookieJar into text with one JSON object per line and back, and moves that text to and
 * from disk. Writing runs from jar_text() through cookie_to_line() to raw_cookie(); reading runs
 * from load_jar_file() through parse_jar_text() to cookie_from_line(), which uses
 * parse_set_cookie() for the raw part. Path, domain and expiry are stored next to the raw cookie
 * because its attributes alone do not always tell them. One bad line discards the cookies of the
 * whole file.
 */
#include "cookies/jar_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "cookies/cookie_time.hpp"

namespace tuvo::cookies {
namespace {

using nlohmann::ordered_json;

const char* same_site_name(SameSite value) {
  switch (value) {
    case SameSite::Strict:
      return "Strict";
    case SameSite::Lax:
      return "Lax";
    case SameSite::None:
      return "None";
  }
  return "Lax";
}

// Kinds with a value become an object with one key, such as {"Suffix":"example.com"}; the two
// without one become a bare string. domain_from_json() accepts only these shapes.
ordered_json domain_to_json(const CookieDomain& domain) {
  switch (domain.kind) {
    case DomainKind::HostOnly:
      return ordered_json{{"HostOnly", domain.value}};
    case DomainKind::Suffix:
      return ordered_json{{"Suffix", domain.value}};
    case DomainKind::NotPresent:
      return "NotPresent";
    case DomainKind::Empty:
      return "Empty";
  }
  return "NotPresent";
}

// Brings stored domains to the form parse_set_cookie() yields, so ".Example.com" reads as
// "example.com".
std::string lower_without_dot(std::string value) {
  if (!value.empty() && value.front() == '.') value.erase(0, 1);
  for (char& c : value) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return value;
}

std::optional<CookieDomain> domain_from_json(const ordered_json& j) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NotPresent") return CookieDomain{DomainKind::NotPresent, ""};
    if (s == "Empty") return CookieDomain{DomainKind::Empty, ""};
    return std::nullopt;
  }
  if (!j.is_object() || j.size() != 1) return std::nullopt;
  const auto entry = j.begin();
  const std::string& key = entry.key();
  if (!entry.value().is_string()) return std::nullopt;
  std::string domain = lower_without_dot(entry.value().get<std::string>());
  if (key == "HostOnly") return CookieDomain{DomainKind::HostOnly, std::move(domain)};
  if (key == "Suffix") return CookieDomain{DomainKind::Suffix, std::move(domain)};
  return std::nullopt;
}

// std::optional<std::optional<Instant>>: outer empty = invalid; inner empty = session.
std::optional<std::optional<Instant>> expiry_from_json(const ordered_json& j) {
  if (j.is_string()) {
    if (j.get_ref<const std::string&>() == "SessionEnd") {
      return std::optional<Instant>{};
    }
    return std::nullopt;
  }
  if (!j.is_object() || j.size() != 1 || !j.contains("AtUtc") || !j["AtUtc"].is_string()) {
    return std::nullopt;
  }
  auto when = parse_utc_timestamp(j["AtUtc"].get_ref<const std::string&>());
  if (!when) return std::nullopt;
  return std::optional<Instant>{*when};
}

}  // namespace

std::string raw_cookie(const Cookie& cookie) {
  std::string out = cookie.name + "=" + cookie.value;
  if (cookie.http_only) out += "; HttpOnly";
  if (cookie.same_site) out += std::string("; SameSite=") + same_site_name(*cookie.same_site);
  if (cookie.partitioned) out += "; Partitioned";
  // Partitioned and SameSite=None cookies get Secure even when the flag is unset, so such a cookie
  // reads back with `secure` true.
  if (cookie.secure || cookie.partitioned || cookie.same_site == SameSite::None) {
    out += "; Secure";
  }
  // A path that did not come from an attribute is left out here; cookie_to_line() still stores it,
  // with the flag that tells the two apart.
  if (cookie.path_from_attribute) out += "; Path=" + cookie.path;
  if (cookie.domain.kind == DomainKind::Suffix) out += "; Domain=" + cookie.domain.value;
  if (cookie.max_age) out += "; Max-Age=" + std::to_string(*cookie.max_age);
  if (cookie.expires) out += "; Expires=" + format_http_date(*cookie.expires);
  return out;
}

std::string cookie_to_line(const Cookie& cookie) {
  ordered_json line;
  line["raw_cookie"] = raw_cookie(cookie);
  line["path"] = ordered_json::array({cookie.path, cookie.path_from_attribute});
  line["domain"] = domain_to_json(cookie.domain);
  line["expires"] = cookie.expiry ? ordered_json{{"AtUtc", format_utc_timestamp(*cookie.expiry)}}
                                  : ordered_json("SessionEnd");
  // No indent keeps the object on one line, and line feeds inside strings are escaped. `replace`
  // puts a substitute character for invalid UTF-8, where the default handler would throw.
  return line.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::optional<Cookie> cookie_from_line(std::string_view line) {
  const auto j = ordered_json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  const auto raw = j.find("raw_cookie");
  const auto path = j.find("path");
  const auto domain = j.find("domain");
  const auto expires = j.find("expires");
  if (raw == j.end() || path == j.end() || domain == j.end() || expires == j.end()) {
    return std::nullopt;
  }
  if (!raw->is_string() || !path->is_array() || path->size() != 2 || !(*path)[0].is_string() ||
      !(*path)[1].is_boolean()) {
    return std::nullopt;
  }
  const auto parsed = parse_set_cookie(raw->get_ref<const std::string&>());
  auto cookie_domain = domain_from_json(*domain);
  auto expiry = expiry_from_json(*expires);
  if (!parsed || !cookie_domain || !expiry) return std::nullopt;

  Cookie cookie;
  cookie.name = parsed->name;
  cookie.value = parsed->value;
  cookie.http_only = parsed->http_only;
  cookie.same_site = parsed->same_site;
  cookie.partitioned = parsed->partitioned;
  cookie.secure = parsed->secure;
  cookie.max_age = parsed->max_age;
  cookie.expires = parsed->expires;
  // Path, domain and expiry come from their own JSON fields, not from the raw cookie. Its Max-Age
  // and Expires fill only `max_age` and `expires`.
  cookie.path = (*path)[0].get<std::string>();
  cookie.path_from_attribute = (*path)[1].get<bool>();
  cookie.domain = std::move(*cookie_domain);
  cookie.expiry = *expiry;
  return cookie;
}

std::optional<CookieJar> parse_jar_text(std::string_view text, Instant now) {
  CookieJar jar;
  while (!text.empty()) {
    const auto end = text.find('\n');
    // Without a line feed `end` is npos, so the rest is taken as the last line. A final line feed
    // leaves `text` empty and ends the loop, so it does not count as an empty line.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto cookie = cookie_from_line(line);
    if (!cookie) return std::nullopt;
    // When two unexpired lines share domain, path and name, the later one wins.
    if (!cookie->expired(now)) jar.insert(std::move(*cookie));
  }
  return jar;
}

std::string jar_text(const CookieJar& jar, Instant now) {
  std::string text;
  jar.for_each([&](const Cookie& cookie) {
    if (!cookie.persistent() || cookie.expired(now)) return;
    text += cookie_to_line(cookie);
    text += '\n';
  });
  return text;
}

CookieJar load_jar_file(const std::filesystem::path& file, Instant now) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {};
  auto jar = parse_jar_text(text, now);
  return jar ? std::move(*jar) : CookieJar{};
}

bool write_jar_file(const std::filesystem::path& file, std::string_view text) {
  // The temporary file sits in the target's directory because rename() cannot cross file systems.
  std::string pattern = (file.parent_path() / (file.filename().string() + ".XXXXXX")).string();
  // mkostemp() writes the chosen name over the X's, so it needs a terminated buffer it can change.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0;
  std::size_t written = 0;
  // write() may take only part of the text, so the loop goes on from `written`. An interrupted
  // call is tried again, and a zero result counts as failure, which keeps the loop from spinning.
  while (ok && written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  // The rename comes after a successful close, so an error reported only at close still leaves the
  // old file in place.
  if (ok && ::rename(name.data(), file.c_str()) != 0) ok = false;
  if (!ok) ::unlink(name.data());
  return ok;
}

}  // namespace tuvo::cookies
