#pragma once
#include <string_view>

namespace tuvo::http {

// The Content-Type for a file name, by extension; "application/octet-stream" when unknown.
std::string_view content_type_for(std::string_view file_name);

}  // namespace tuvo::http
