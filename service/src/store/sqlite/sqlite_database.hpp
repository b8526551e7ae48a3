/*
 * Declares the factory that opens a SQLite path as a Database.
 */
#pragma once
#include <memory>
#include <string>

#include "store/database.hpp"

namespace tuvo::store {

std::unique_ptr<Database> open_sqlite(const std::string& path, std::size_t pool_size);

}  // namespace tuvo::store
