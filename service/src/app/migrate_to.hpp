#pragma once
// `tuvo-server migrate-to URL`: moves a service from its SQLite file to another database.
#include "app/settings.hpp"

namespace tuvo::app {

// Brings both databases to the current schema, copies every table of the SQLite database named
// by the settings into the empty database at settings.migrate_to and checks each table's row
// count, printing one line per table. Answers the exit code (0 once every count matched).
int run_migrate_to(const Settings& settings);

}  // namespace tuvo::app
