#include "api_core/validators.hpp"

#include "events/events.hpp"
#include "util/crypto.hpp"

namespace tuvo::api {

std::string read_validator(const ValidatorInput& input) {
  std::string material = input.user_id;
  material += '\n';
  const auto counter = [&](std::string_view family) {
    const auto it = input.counters.find(std::string(family));
    return it == input.counters.end() ? 0LL : it->second;
  };
  for (const auto family : input.families) {
    material += family;
    material += '=';
    material += std::to_string(counter(family));
    material += ';';
  }
  material += "all=" + std::to_string(counter(events::scope::all)) + '\n';
  material += input.path + '\n' + input.time_zone + '\n';
  if (input.clock_dependent) {
    const auto minute =
        std::chrono::duration_cast<std::chrono::minutes>(input.now.time_since_epoch()).count();
    material += std::to_string(minute);
  }
  return "W/\"" + sha256_hex(material).substr(0, 32) + "\"";
}

namespace {

std::string_view opaque(std::string_view tag) {
  if (tag.starts_with("W/")) tag.remove_prefix(2);
  return tag;
}

}  // namespace

bool validator_matches(std::string_view if_none_match, std::string_view tag) {
  const auto wanted = opaque(tag);
  while (!if_none_match.empty()) {
    const auto comma = if_none_match.find(',');
    auto item = if_none_match.substr(0, comma);
    if_none_match =
        comma == std::string_view::npos ? std::string_view{} : if_none_match.substr(comma + 1);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (item == "*" || opaque(item) == wanted) return true;
  }
  return false;
}

}  // namespace tuvo::api
