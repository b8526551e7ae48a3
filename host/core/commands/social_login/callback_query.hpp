#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tuvo::commands::social {

// The request target of an HTTP request line: its second piece when split at
// runs of white space, or "" when there is none.
std::string_view request_target(std::string_view request_line);

// Form-style percent-decoding: "+" is a space, "%" and two hex digits (either
// case) is that byte, any other "%" stays as it is; the bytes are then read
// as UTF-8 with U+FFFD for each invalid sequence.
std::string decode_component(std::string_view text);

// The parameters of the query in `target`: the text after the first "?" up
// to the next "?" (or the end), split at "&", each piece at its first "=",
// key and value decoded apart. A later key replaces an earlier one.
std::map<std::string, std::string> callback_parameters(std::string_view target);

}  // namespace tuvo::commands::social
