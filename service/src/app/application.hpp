#pragma once
// Builds the service from its settings and runs it until SIGINT/SIGTERM.
#include "app/settings.hpp"

namespace tuvo::app {

// Prints "tuvo-server listening on http://HOST:PORT" on stdout once listening. Returns the exit
// code; start-up failures are reported on stderr.
int run_service(const Settings& settings);

}  // namespace tuvo::app
