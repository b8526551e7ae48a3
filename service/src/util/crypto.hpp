#pragma once
// Random identifiers and secrets, hashing of stored secrets, constant-time comparison, base64.
// Backed by libsodium; call crypto_init() once before use.
#include <optional>
#include <string>
#include <string_view>

namespace tuvo {

// Initialises libsodium; throws when it cannot.
void crypto_init();

// A random version-4 UUID in its 36-character text form (record ids).
std::string new_uuid();

// `bytes` random bytes as unpadded base64url text (session and e-mail tokens).
std::string random_token(std::size_t bytes = 32);

// Lower-case hex SHA-256 of `data`. Secrets are stored only in this form.
std::string sha256_hex(std::string_view data);

// Equality without an early exit, for comparing secrets or their digests.
bool constant_time_equal(std::string_view a, std::string_view b);

std::string base64url_encode(std::string_view data);
std::optional<std::string> base64url_decode(std::string_view text);
std::optional<std::string> base64_decode(std::string_view text);
// Standard base64 with padding.
std::string base64_encode(std::string_view data);

}  // namespace tuvo
