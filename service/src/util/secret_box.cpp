/*
 * Encrypts texts into printable strings and back with one 32-byte key held in memory. The key
 * comes from a file that is made on first use: a new key is stored as base64url text, and both a
 * new and an existing file are then read through the same parser. Sealing and opening mirror each
 * other around one layout, nonce first and then the authenticated ciphertext, while the digest
 * uses the same key but no nonce, so its result repeats for equal input.
 */
#include "util/secret_box.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "util/crypto.hpp"
#include "util/text.hpp"

namespace tuvo {

namespace {

constexpr std::string_view kPrefix = "s1.";

// Exactly 32 bytes are taken raw and untrimmed, since a key byte may happen to be white space. The
// two forms cannot be confused: 32 bytes take 43 characters as base64url, 44 with the newline.
std::array<unsigned char, SecretBox::kKeyBytes> key_from_text(const std::string& text) {
  std::array<unsigned char, SecretBox::kKeyBytes> key{};
  if (text.size() == key.size()) {
    std::memcpy(key.data(), text.data(), key.size());
    return key;
  }
  const auto decoded = base64url_decode(trim(text));
  if (!decoded || decoded->size() != key.size()) {
    throw std::runtime_error("the secrets key file must hold 32 bytes (or their base64url text)");
  }
  std::memcpy(key.data(), decoded->data(), key.size());
  return key;
}

void write_new_key(const std::filesystem::path& path) {
  std::array<unsigned char, SecretBox::kKeyBytes> key{};
  randombytes_buf(key.data(), key.size());
  const std::string text =
      base64url_encode(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())) +
      "\n";
  sodium_memzero(key.data(), key.size());
  // O_EXCL makes the call fail when the file exists, so a key already there is never overwritten;
  // values sealed with it could not be opened under another key.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return;  // another process made it first: read theirs
    throw std::runtime_error("cannot create the secrets key file " + path.string() + ": " +
                             std::strerror(errno));
  }
  const auto written = ::write(fd, text.data(), text.size());
  ::close(fd);
  if (written != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("cannot write the secrets key file " + path.string());
  }
}

}  // namespace

SecretBox SecretBox::from_key_file(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) write_new_key(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the secrets key file " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  std::string raw = text.str();
  const auto key = key_from_text(raw);
  sodium_memzero(raw.data(), raw.size());
  return SecretBox(key);
}

SecretBox::~SecretBox() { sodium_memzero(key_.data(), key_.size()); }

std::string SecretBox::seal(std::string_view plain) const {
  std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(out.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                        key_.data());
  return std::string(kPrefix) + base64url_encode(out);
}

std::optional<std::string> SecretBox::open(std::string_view sealed) const {
  if (sealed.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const auto raw = base64url_decode(sealed.substr(kPrefix.size()));
  // At least 24 + 16 = 40 bytes are needed, which also keeps the two length subtractions below
  // from wrapping. A 5-byte text was sealed into 45 bytes, so cipher_len is 21 and the plain text
  // 5.
  if (!raw || raw->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return std::nullopt;
  }
  const auto* nonce = reinterpret_cast<const unsigned char*>(raw->data());
  const std::size_t cipher_len = raw->size() - crypto_secretbox_NONCEBYTES;
  std::string plain(cipher_len - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 nonce + crypto_secretbox_NONCEBYTES, cipher_len, nonce,
                                 key_.data()) != 0) {
    return std::nullopt;
  }
  return plain;
}

std::string SecretBox::digest(std::string_view plain) const {
  std::array<unsigned char, crypto_generichash_BYTES> out{};
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(plain.data()),
                     plain.size(), key_.data(), key_.size());
  // sodium_bin2hex also writes a terminating NUL: 32 bytes need 65 characters, and pop_back leaves
  // 64.
  std::string hex(out.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), out.data(), out.size());
  hex.pop_back();
  return hex;
}

}  // namespace tuvo
