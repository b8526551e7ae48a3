#pragma once
// A folder of files named by the SHA-256 of their bytes ("ab/abcdef…"): the same bytes are kept
// once. Writes go to a temporary file first and are renamed into place, so a file is either
// absent or whole. Keys are checked before they become paths (64 lower-case hex digits), so no
// key can name anything outside the folder.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::files {

class BlobFolder {
 public:
  // Creates the folder (owner only) when missing; throws when it cannot.
  explicit BlobFolder(std::filesystem::path root);

  // Stores the bytes unless a file with their hash is already there; answers the key.
  std::string put(std::string_view bytes) const;
  // The bytes of a stored file; nothing when the key is malformed or the file is missing.
  std::optional<std::string> read(std::string_view key) const;
  bool contains(std::string_view key) const;
  // Removes the file; a missing one is no error.
  void remove(std::string_view key) const;

  // Keys of files, and leftover temporary files, last written before `before` (for removing
  // what no row knows about after a crash between a write and its commit).
  struct Entry {
    std::string key;  // empty for a temporary file
    std::filesystem::path path;
  };
  std::vector<Entry> entries_before(std::filesystem::file_time_type before) const;

  static bool is_key(std::string_view key);
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path path_of(std::string_view key) const;
  std::filesystem::path root_;
};

}  // namespace tuvo::files
