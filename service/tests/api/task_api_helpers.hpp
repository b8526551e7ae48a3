#pragma once
// Helpers shared by the task area's API tests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {

using nlohmann::json;

// The id of the first list called `name` anywhere in the tree.
inline std::string list_id_named(HttpClient& client, const std::string& name) {
  const auto tree = client.get("/lists/tree");
  std::vector<json> stack(tree.json.begin(), tree.json.end());
  while (!stack.empty()) {
    const json node = stack.back();
    stack.pop_back();
    if (node["name"] == name) return node["id"].get<std::string>();
    for (const auto& child : node["children"]) stack.push_back(child);
  }
  ADD_FAILURE() << "no list named " << name;
  return {};
}

inline json create_task(HttpClient& client, const json& body) {
  auto r = client.post("/tasks", body);
  EXPECT_EQ(r.status, 201) << r.body;
  return r.json;
}

inline json create_list(HttpClient& client, const json& body) {
  auto r = client.post("/lists", body);
  EXPECT_EQ(r.status, 201) << r.body;
  return r.json;
}

// "YYYY-MM-DDTHH:MM:SS.mmmZ"
inline std::string wire(std::chrono::sys_time<std::chrono::milliseconds> at) {
  const auto day = std::chrono::floor<std::chrono::days>(at);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss<std::chrono::milliseconds> t{at - day};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), int(t.hours().count()),
                int(t.minutes().count()), int(t.seconds().count()), int(t.subseconds().count()));
  return buffer;
}

// In a zone `tzOffset` minutes behind UTC (UTC minus local), the instant of local time hh:mm on
// the local day `day_offset` days after today.
inline std::string local_instant(int tz_offset, int day_offset, int hh, int mm) {
  using namespace std::chrono;
  const auto now = time_point_cast<milliseconds>(system_clock::now());
  const auto local_now = now - minutes{tz_offset};
  const auto today = floor<days>(local_now);
  const auto local = today + days{day_offset} + hours{hh} + minutes{mm};
  return wire(time_point_cast<milliseconds>(local + minutes{tz_offset}));
}

// Waits out the last seconds before local midnight in any of the zones, so that "today" cannot
// change between setting up a test and reading the answer.
inline void avoid_midnight(std::initializer_list<int> tz_offsets) {
  using namespace std::chrono;
  for (const int offset : tz_offsets) {
    const auto local = system_clock::now() - minutes{offset};
    const auto left = floor<days>(local) + days{1} - local;
    if (left < seconds{20}) std::this_thread::sleep_for(left + seconds{1});
  }
}

inline std::vector<std::string> ids_of(const json& tasks) {
  std::vector<std::string> out;
  for (const auto& t : tasks) out.push_back(t["id"].get<std::string>());
  return out;
}

}  // namespace tuvo::test
