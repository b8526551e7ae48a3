#pragma once
// The Content-Disposition of a download: "attachment" with an ASCII fallback name and the UTF-8
// name (RFC 6266, RFC 5987).
#include <string>

namespace tuvo::http {

std::string attachment_disposition(const std::string& filename);

}  // namespace tuvo::http
