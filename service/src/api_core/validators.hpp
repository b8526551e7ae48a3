#pragma once
// Validators of reads (ETag / If-None-Match). A read names the families of data it is built from
// (`RouteOptions::validated_by`); its ETag is made from the account's change counters of those
// families (bumped whenever a change to them is published, store/change_counters.hpp), the
// address with its query, and the reader's time zone. A read whose answer also depends on the
// clock (filters by day, tasks hidden until a time) adds the current minute, so its validator
// lasts at most until the minute ends.
//
// The tag is computed before the answer is built: a client that sends it back unchanged gets 304
// without the answer being built at all.
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::api {

struct ValidatorInput {
  std::string user_id;
  std::vector<std::string_view> families;
  bool clock_dependent = false;
  std::string path;       // with the query string
  std::string time_zone;  // the "x-time-zone" header, if any
  std::map<std::string, long long> counters;
  std::chrono::system_clock::time_point now;
};

// A weak ETag: W/"<hex>".
std::string read_validator(const ValidatorInput& input);

// True when an If-None-Match header value names `tag` (weak comparison; "*" matches any).
bool validator_matches(std::string_view if_none_match, std::string_view tag);

}  // namespace tuvo::api
