#pragma once
// What a profile photo may be: a data URL ("data:image/jpeg;base64,...") of a PNG, JPEG, WebP or
// GIF image whose bytes really are that kind of image, at most 512 KiB decoded. The client sends
// a 256 x 256 JPEG; the photo is shown to other people, so nothing else is accepted.
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::domain {

inline constexpr std::size_t kMaxAvatarBytes = 512 * 1024;

// The message to show when the value is not an acceptable photo, nothing when it is.
std::optional<std::string> avatar_problem(std::string_view data_url);

}  // namespace tuvo::domain
