/*
 * Looks up, replaces and removes header fields by a linear scan that ignores case.
 */
#include "http/headers.hpp"

#include <algorithm>

#include "util/text.hpp"

namespace tuvo::http {

void Headers::set(std::string_view name, std::string value) {
  // Removing first leaves one field of that name, now last in the order.
  remove(name);
  fields_.push_back({std::string(name), std::move(value)});
}

void Headers::remove(std::string_view name) {
  std::erase_if(fields_, [&](const Field& f) { return iequals(f.name, name); });
}

std::optional<std::string_view> Headers::get(std::string_view name) const {
  for (const auto& f : fields_) {
    // The first match wins; the view points into the stored field, so changing the headers can
    // invalidate it.
    if (iequals(f.name, name)) return std::string_view(f.value);
  }
  return std::nullopt;
}

}  // namespace tuvo::http
