#pragma once
// Small text helpers shared by the service.
#include <string>
#include <string_view>

namespace tuvo {

std::string_view trim(std::string_view text);
std::string to_lower_ascii(std::string_view text);
bool iequals(std::string_view a, std::string_view b);
bool starts_with_icase(std::string_view text, std::string_view prefix);

// Number of Unicode code points in UTF-8 text; false in `valid` when the text is not UTF-8.
std::size_t utf8_length(std::string_view text, bool* valid = nullptr);

}  // namespace tuvo
