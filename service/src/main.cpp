// tuvo-server: the Tuvo reference service.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "app/migrate_to.hpp"
#include "app/settings.hpp"

// Runs the service or a migration, as the settings parsed from the arguments and environment
// decide. Without settings it prints the outcome's message, to stdout for exit code 0 and stderr
// otherwise; an exception derived from std::exception ends with 1.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto outcome = tuvo::app::parse_settings(args, tuvo::app::process_environment());
  if (!outcome.settings) {
    std::fputs(outcome.message.c_str(), outcome.exit_code == 0 ? stdout : stderr);
    return outcome.exit_code;
  }
  try {
    if (!outcome.settings->migrate_to.empty()) return tuvo::app::run_migrate_to(*outcome.settings);
    return tuvo::app::run_service(*outcome.settings);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tuvo-server: %s\n", e.what());
    return 1;
  }
}
