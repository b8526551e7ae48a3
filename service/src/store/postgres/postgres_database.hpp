/*
 * Declares the factory that returns a Postgres store as a Database.
 */
#pragma once
#include <memory>
#include <string>

#include "store/database.hpp"

namespace tuvo::store {

std::unique_ptr<Database> open_postgres(const std::string& url, std::size_t pool_size);

}  // namespace tuvo::store
