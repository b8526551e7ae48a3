#pragma once

#include <string>
#include <string_view>

namespace tuvo::testing {

// Joins pieces of text. (Chains of `"literal" + std::string` trip a false
// -Wrestrict warning of GCC 12 in optimised builds.)
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

}  // namespace tuvo::testing
