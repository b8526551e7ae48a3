#pragma once

#include <string>
#include <string_view>

namespace tuvo::scheme {

// Percent-decodes `text`: "%" and two hexadecimal digits (either case) become
// that byte; any other "%" stays as it is. "+" is left alone (this is a path,
// not a form).
[[nodiscard]] std::string percent_decode(std::string_view text);

// Makes `bytes` valid UTF-8, replacing each ill-formed sequence (its maximal
// subpart, as the Unicode standard recommends) with U+FFFD.
[[nodiscard]] std::string to_valid_utf8(std::string_view bytes);

// The asset path a request on the local scheme asks for: one trailing "/"
// removed, percent-decoded (invalid UTF-8 replaced), "index.html" when empty,
// and always beginning with "/".
[[nodiscard]] std::string asset_path_for(std::string_view request_path);

}  // namespace tuvo::scheme
