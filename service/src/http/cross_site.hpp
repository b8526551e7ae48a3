#pragma once
// Which writes may come from a page on another origin: none. A browser lets any page send a
// cookie-carrying POST, PUT, PATCH or DELETE to us, but it cannot add a custom header to a
// cross-origin request without a CORS preflight, which we never grant. So every write must carry
// the "x-client-id" header our interface sends with each request, and a write whose Origin header
// names another origin is refused outright. Callers without a browser (the desktop host, scripts)
// send no Origin.
#include <optional>
#include <string>
#include <string_view>

#include "http/request.hpp"

namespace tuvo::http {

// "scheme://host[:port]" in lower case, the scheme's default port left out, any path dropped:
// nothing unless `text` is an http:// or https:// address with a plausible host.
std::optional<std::string> canonical_origin(std::string_view text);

enum class WriteSource { Allowed, MissingClientId, ForeignOrigin };

// For a write: Allowed when it carries a non-blank "x-client-id" and either no Origin, or an
// Origin equal to `own_origin` (canonical, e.g. the public origin) or to the origin the request
// was addressed to ("http://" + its Host header, so both localhost and 127.0.0.1 work).
// Reads are always Allowed.
WriteSource check_write_source(const Request& request, std::string_view own_origin);

}  // namespace tuvo::http
