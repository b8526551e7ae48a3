/*
 * Issues and checks link tokens under one secret key, which is loaded from a file or generated
 * when that file cannot be opened. A token's MAC covers subject and expiry together, so checking
 * recomputes it from the subject asked about and the expiry the token states. The key is the only
 * state: its length is checked at construction and it is wiped at destruction.
 */
#include "files/signed_links.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "util/crypto.hpp"

namespace tuvo::files {

namespace {

constexpr std::size_t kKeyBytes = crypto_auth_hmacsha256_KEYBYTES;

// An empty result means the file could not be opened, for whatever reason. A file that opens but
// does not decode to exactly kKeyBytes throws instead, so a damaged key is never silently
// replaced.
std::string read_key(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  auto key = base64url_decode(text);
  if (!key || key->size() != kKeyBytes) {
    throw std::runtime_error("the link key file " + path.string() + " is damaged");
  }
  return *key;
}

void write_key(const std::filesystem::path& path, const std::string& key) {
  // O_EXCL makes creation fail with EEXIST when the file is already there; open() relies on that
  // to avoid overwriting a key that another process is using.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw std::system_error(errno, std::generic_category(), "create " + path.string());
  }
  const auto text = base64url_encode(key) + "\n";
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
  // Saved before close(), which may set errno itself.
  const int error = errno;
  ::close(fd);
  if (!ok) throw std::system_error(error, std::generic_category(), "write " + path.string());
}

}  // namespace

SignedLinks SignedLinks::open(const std::filesystem::path& key_file) {
  auto key = read_key(key_file);
  if (key.empty()) {
    key.assign(kKeyBytes, '\0');
    randombytes_buf(key.data(), key.size());
    try {
      write_key(key_file, key);
    } catch (const std::system_error& e) {
      // Another process made it first: use theirs.
      if (e.code().value() != EEXIST) throw;
      // If the file exists but cannot be opened, this read is empty again and the constructor's
      // length check throws.
      key = read_key(key_file);
    }
  }
  return SignedLinks(std::move(key));
}

SignedLinks::SignedLinks(std::string key) : key_(std::move(key)) {
  if (key_.size() != kKeyBytes) throw std::invalid_argument("a link key has 32 bytes");
}

SignedLinks::~SignedLinks() { sodium_memzero(key_.data(), key_.size()); }

SignedLinks::SignedLinks(SignedLinks&& other) noexcept : key_(std::move(other.key_)) {}

std::string SignedLinks::mac(std::string_view subject, Seconds expires) const {
  // The number contains no newline, so the last newline always marks where the subject ends: two
  // different pairs cannot give the same message.
  const auto message = std::string(subject) + "\n" + std::to_string(expires);
  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> out{};
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key_.data()),
                              key_.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size());
  crypto_auth_hmacsha256_final(&state, out.data());
  return base64url_encode(std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
}

std::string SignedLinks::token(std::string_view subject, Seconds expires) const {
  return std::to_string(expires) + "." + mac(subject, expires);
}

std::optional<SignedLinks::Seconds> SignedLinks::expiry(std::string_view token) {
  const auto dot = token.find('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  Seconds expires = 0;
  const auto* end = token.data() + dot;
  // The number must fill everything before the dot: "12x.abc" stops at the x and is refused, and a
  // value too large for Seconds sets ec.
  const auto [ptr, ec] = std::from_chars(token.data(), end, expires);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return expires;
}

SignedLinks::Check SignedLinks::verify(std::string_view subject, std::string_view token,
                                       Seconds now) const {
  const auto expires = expiry(token);
  if (!expires) return Check::Invalid;
  // A link is already expired in the second it names. The MAC has not been looked at here, so
  // Expired does not mean the token was genuine.
  if (*expires <= now) return Check::Expired;
  const auto sent = token.substr(token.find('.') + 1);
  return constant_time_equal(sent, mac(subject, *expires)) ? Check::Valid : Check::Invalid;
}

SignedLinks::Seconds link_expiry(SignedLinks::Seconds now, SignedLinks::Seconds lifetime) {
  // The lower bound of 1 keeps lifetimes under 7 seconds from dividing by zero below. With
  // lifetime 700 the step is 100, and each now from 1200 to 1299 gives 13 * 100 + 700 = 2000.
  const SignedLinks::Seconds step = std::clamp<SignedLinks::Seconds>(lifetime / 7, 1, 86400);
  return (now / step + 1) * step + lifetime;
}

SignedLinks::Seconds unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace tuvo::files
