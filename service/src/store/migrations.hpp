#pragma once
// Numbered schema migrations (service/migrations/NNN_name.sql), embedded into the binary at build
// time and applied in order at start-up. Each runs in its own transaction and is recorded in
// `schema_migrations`, so a migration is applied exactly once per database.
#include <string>
#include <vector>

namespace tuvo::store {

class Database;

struct Migration {
  int version;
  const char* name;
  const char* sql;
};

const std::vector<Migration>& embedded_migrations();

// Applies every migration not yet recorded; returns how many ran. Throws when two migrations
// share a version number or one fails (naming it).
int apply_migrations(Database& db, const std::vector<Migration>& migrations);

}  // namespace tuvo::store
