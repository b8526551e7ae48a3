#pragma once
// Each API area registers its routes from its own file:
//
//   namespace {
//   void register_routes(tuvo::api::Router& router, tuvo::api::Deps& deps) { ... }
//   }
//   TUVO_API_AREA(lists, register_routes);
//
// Adding a file under src/api/ is all it takes: the build compiles every file into the service
// (an object library, so no registration is dropped by the linker), and the application calls
// every registrar at start-up. A route registered twice stops the start-up with its name.
#include <vector>

#include "api_core/deps.hpp"
#include "api_core/router.hpp"

namespace tuvo::api {

using AreaRegistrar = void (*)(Router&, Deps&);

struct Area {
  const char* name;
  AreaRegistrar registrar;
};

// Every area, in no particular order.
std::vector<Area>& areas();

struct AreaRegistration {
  AreaRegistration(const char* name, AreaRegistrar registrar) {
    areas().push_back({name, registrar});
  }
};

void register_all_areas(Router& router, Deps& deps);

}  // namespace tuvo::api

#define TUVO_API_AREA(name, registrar) \
  static const ::tuvo::api::AreaRegistration tuvo_api_area_##name { #name, registrar }
