#pragma once

#include <string>
#include <string_view>

namespace tuvo::commands::social {

inline constexpr std::string_view kCompletingHeading = "Completing sign-in\xE2\x80\xA6";
inline constexpr std::string_view kSignedInHeading = "Signed in \xE2\x9C\x93";

// The whole HTTP response the listener sends the browser: a one-line page
// with `heading` that closes its own tab after 400 ms.
std::string reply_page(std::string_view heading);

}  // namespace tuvo::commands::social
