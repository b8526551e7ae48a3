#include "api_core/registry.hpp"

#include <stdexcept>
#include <string>

namespace tuvo::api {

std::vector<Area>& areas() {
  static std::vector<Area> all;
  return all;
}

void register_all_areas(Router& router, Deps& deps) {
  for (const auto& area : areas()) {
    try {
      area.registrar(router, deps);
    } catch (const std::logic_error& e) {
      throw std::logic_error(std::string("API area ") + area.name + ": " + e.what());
    }
  }
}

}  // namespace tuvo::api
