#pragma once
// Numbered schema migrations (service/migrations/NNN_name.sql), embedded into the binary at build
// time and applied in order at start-up. Each runs in its own transaction and is recorded in
// `schema_migrations`, so a migration is applied exactly once per database.
//
// One set serves both dialects. A migration whose SQL PostgreSQL cannot run has a variant of the
// same name in migrations/postgres/, which PostgreSQL databases run in its place (applied
// migrations are never edited: SQLite databases have already run the original).
//
// Several instances may start at once on one PostgreSQL database: the run holds an advisory lock
// (one per schema), so one applies what is missing and the others find it applied.
#include <string>
#include <vector>

#include "store/database.hpp"

namespace tuvo::store {

struct Migration {
  int version;
  const char* name;
  const char* sql;
};

// The migrations every database runs, and PostgreSQL's variants of some of them.
const std::vector<Migration>& embedded_migrations();
const std::vector<Migration>& embedded_postgres_variants();
// The migrations a database of `dialect` runs: the common set with the dialect's variants in
// place of their originals.
std::vector<Migration> migrations_for(Dialect dialect);
// `common` with each of `variants` in place of the migration of the same version and name.
std::vector<Migration> with_variants(std::vector<Migration> common,
                                     const std::vector<Migration>& variants);

// Applies every migration not yet recorded; returns how many ran. Throws when two migrations
// share a version number or one fails (naming it).
int apply_migrations(Database& db, const std::vector<Migration>& migrations);

}  // namespace tuvo::store
