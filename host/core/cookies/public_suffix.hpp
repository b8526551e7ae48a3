#pragma once

#include <string_view>

namespace tuvo::cookies {

// True when `domain` (lower case, no leading dot) is a public suffix such as
// "org", "co.uk" or "github.io", by the public-suffix list the system keeps
// up to date (libpsl: the newer of its built-in copy and the publicsuffix
// package's file). A name under no listed suffix counts as one when it has a
// single label ("localhost", "intranet"), as browsers treat it.
bool is_public_suffix(std::string_view domain);

}  // namespace tuvo::cookies
