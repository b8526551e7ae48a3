/*
 * Checks a photo's data URL in order of cost, first the header, then the encoded length, then the
 * decoded content, whose leading bytes must agree with the type the URL declares.
 */
#include "domain/accounts/avatar_rules.hpp"

#include <array>
#include <utility>

#include "util/crypto.hpp"

namespace tuvo::domain {

namespace {

bool has_signature(std::string_view type, const std::string& bytes) {
  const auto starts = [&](std::string_view magic, std::size_t at = 0) {
    return bytes.size() >= at + magic.size() &&
           std::string_view(bytes).substr(at, magic.size()) == magic;
  };
  if (type == "image/jpeg") return starts("\xFF\xD8\xFF");
  if (type == "image/png") return starts("\x89PNG\r\n\x1A\n");
  if (type == "image/gif") return starts("GIF87a") || starts("GIF89a");
  // A RIFF file keeps its size in bytes 4 to 7, so the WEBP tag sits at 8.
  if (type == "image/webp") return starts("RIFF") && starts("WEBP", 8);
  return false;
}

}  // namespace

std::optional<std::string> avatar_problem(std::string_view url) {
  static constexpr std::array<std::string_view, 4> types = {"image/jpeg", "image/png", "image/webp",
                                                            "image/gif"};
  const std::string bad = "The photo must be a PNG, JPEG, WebP or GIF image.";
  if (!url.starts_with("data:")) return bad;
  const auto comma = url.find(',');
  if (comma == std::string_view::npos) return bad;
  // The "data:" prefix holds no comma, so comma is at least 5 and the subtraction cannot wrap.
  const auto meta = url.substr(5, comma - 5);
  const auto semi = meta.find(';');
  const auto type = meta.substr(0, semi);
  bool known = false;
  for (const auto t : types) known = known || t == type;
  // The npos test must come before substr, which throws for a start past the end. Extra parameters
  // are refused: "image/png;x=1;base64" leaves ";x=1;base64".
  if (!known || semi == std::string_view::npos || meta.substr(semi) != ";base64") return bad;
  const auto payload = url.substr(comma + 1);
  // Base64 spends 4 characters on 3 bytes: 524288 / 3 + 1 is 174763 groups, or 699052 characters.
  // Testing this first avoids decoding a huge payload.
  if (payload.size() > (kMaxAvatarBytes / 3 + 1) * 4)
    return "The photo is too large (at most 512 KB).";
  const auto bytes = base64_decode(payload);
  if (!bytes || bytes->empty()) return "The photo could not be read.";
  if (!has_signature(type, *bytes)) return "The photo could not be read.";
  return std::nullopt;
}

}  // namespace tuvo::domain
