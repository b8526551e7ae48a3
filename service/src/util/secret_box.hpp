#pragma once
// Secrets the service must read back (a user's private calendar feed address) are stored sealed:
// encrypted and authenticated with the service's secrets key (XSalsa20-Poly1305, a fresh random
// nonce each time). The key lives outside the database, in a file readable by the service only,
// so a copy of the database alone reveals none of them.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo {

class SecretBox {
 public:
  static constexpr std::size_t kKeyBytes = 32;

  explicit SecretBox(const std::array<unsigned char, kKeyBytes>& key) : key_(key) {}
  // Reads the key file (32 bytes, or their base64url text), creating it with a new random key
  // (owner read/write only) when it does not exist. Throws std::runtime_error when it cannot.
  static SecretBox from_key_file(const std::filesystem::path& path);
  ~SecretBox();
  SecretBox(const SecretBox&) = default;
  SecretBox& operator=(const SecretBox&) = default;

  // "s1." followed by base64url(nonce ‖ ciphertext).
  std::string seal(std::string_view plain) const;
  // The plain text, or nothing when the text was not sealed with this key or was altered.
  std::optional<std::string> open(std::string_view sealed) const;
  // A keyed digest (hex): equal secrets give equal digests, and the digest reveals nothing
  // without the key. For telling whether a stored secret changed.
  std::string digest(std::string_view plain) const;

 private:
  std::array<unsigned char, kKeyBytes> key_;
};

}  // namespace tuvo
