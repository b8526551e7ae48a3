#pragma once
// Writing a ZIP archive in memory (libzip): UTF-8 entry names, deflated entries.
#include <string>
#include <vector>

namespace tuvo::files {

struct ZipEntry {
  std::string path;  // "/"-separated, relative
  std::string data;
};

// The archive's bytes. Throws std::runtime_error when libzip fails.
std::string write_zip(const std::vector<ZipEntry>& entries);

}  // namespace tuvo::files
