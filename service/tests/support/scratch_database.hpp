#pragma once
// A fresh SQLite database with every migration applied, in a directory of its own that goes away
// with it, for tests that run store functions and commands without the server. Unit tests only
// (they link the service's objects).
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "store/database.hpp"
#include "store/migrations.hpp"
#include "util/crypto.hpp"

namespace tuvo::testing {

class ScratchDatabase {
 public:
  explicit ScratchDatabase(std::size_t connections = 2) {
    crypto_init();
    dir_ = std::filesystem::temp_directory_path() /
           ("tuvo-scratch-" + std::to_string(::getpid()) + "-" + new_uuid());
    std::filesystem::create_directories(dir_);
    db_ = store::Database::open((dir_ / "t.db").string(), connections);
    store::apply_migrations(*db_, store::embedded_migrations());
  }
  ~ScratchDatabase() {
    db_.reset();
    std::filesystem::remove_all(dir_);
  }
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  store::Database& db() { return *db_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<store::Database> db_;
};

}  // namespace tuvo::testing
