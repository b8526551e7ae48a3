#pragma once
#include <libpq-fe.h>

#include <memory>
#include <string>

#include "store/database.hpp"

namespace tuvo::store {

std::unique_ptr<Database> open_postgres(const std::string& url, std::size_t pool_size);

// The libpq connection under a PostgreSQL session (nullptr for another backend).
PGconn* postgres_connection(soci::session& sql);

}  // namespace tuvo::store
