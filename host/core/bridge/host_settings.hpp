#pragma once

#include <string>

namespace tuvo::bridge {

// The values fixed when the host is built (see build-settings.json), plus the
// service origin the interface should talk to in this run.
struct HostSettings {
  std::string product_name;
  std::string host_version;
  std::string application_id;
  std::string service_origin;
  // Test build only: the program that opens the sign-in handoff address in
  // place of the system's opener (empty: the system's).
  std::string open_command = {};
};

}  // namespace tuvo::bridge
