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
};

}  // namespace tuvo::bridge
