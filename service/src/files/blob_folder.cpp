/*
 * Keeps byte strings in files named by their own hash, in subfolders of one root. Storing returns
 * early when the file exists, and otherwise writes a temporary file, flushes it and renames it.
 * Reading, testing and removing check the key before building a path. The listing by age walks the
 * same tree for finished files and leftover temporaries.
 */
#include "files/blob_folder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "util/crypto.hpp"

namespace tuvo::files {

namespace fs = std::filesystem;

namespace {

// Can never begin a valid key, so entries_before can tell leftovers from stored files.
constexpr std::string_view kTempPrefix = ".tmp-";

// Writes the whole buffer to a new file and flushes it to disk; throws on failure.
void write_file(const fs::path& path, std::string_view bytes) {
  // O_EXCL makes an existing name an error instead of overwriting it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "create " + path.string());
  std::size_t done = 0;
  // One write may take fewer bytes than asked, so the loop goes on from what is done.
  while (done < bytes.size()) {
    const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved first because close may change errno.
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "write " + path.string());
    }
    done += static_cast<std::size_t>(n);
  }
  // Flushing before the caller's rename keeps a crash from leaving the final name on incomplete
  // data.
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) throw std::system_error(error, std::generic_category(), "sync " + path.string());
}

}  // namespace

BlobFolder::BlobFolder(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec || !fs::is_directory(root_)) {
    throw std::runtime_error("cannot create the attachment folder " + root_.string() + ": " +
                             ec.message());
  }
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::replace, ec);
}

bool BlobFolder::is_key(std::string_view key) {
  if (key.size() != 64) return false;
  for (const char c : key) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

fs::path BlobFolder::path_of(std::string_view key) const {
  // A key starting "ab" lands in subfolder "ab", which spreads the files over at most 256
  // subfolders.
  return root_ / std::string(key.substr(0, 2)) / std::string(key);
}

std::string BlobFolder::put(std::string_view bytes) const {
  auto key = sha256_hex(bytes);
  const auto target = path_of(key);
  std::error_code ec;
  // A reused file keeps its old write time, so age alone does not show that it is unused.
  if (fs::exists(target, ec)) return key;
  // An error here is not tested, but creating the temporary file then fails and throws.
  fs::create_directories(target.parent_path(), ec);
  // Sharing the target's folder keeps the rename within one file system; the random part keeps
  // concurrent writers apart.
  const auto temp = target.parent_path() / (std::string(kTempPrefix) + random_token(12));
  try {
    write_file(temp, bytes);
    fs::rename(temp, target);
  } catch (...) {
    // The error-code form does not throw, so the original exception is the one passed on.
    fs::remove(temp, ec);
    throw;
  }
  return key;
}

std::optional<std::string> BlobFolder::read(std::string_view key) const {
  if (!is_key(key)) return std::nullopt;
  std::ifstream in(path_of(key), std::ios::binary);
  if (!in) return std::nullopt;
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return out;
}

bool BlobFolder::contains(std::string_view key) const {
  std::error_code ec;
  return is_key(key) && fs::is_regular_file(path_of(key), ec);
}

void BlobFolder::remove(std::string_view key) const {
  if (!is_key(key)) return;
  std::error_code ec;
  const auto path = path_of(key);
  fs::remove(path, ec);
  fs::remove(path.parent_path(), ec);  // only when empty
}

std::vector<BlobFolder::Entry> BlobFolder::entries_before(fs::file_time_type before) const {
  std::vector<Entry> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const auto written = it->last_write_time(ec);
    // A file that cannot be dated, or was written exactly at the limit, is left out.
    if (ec || written >= before) continue;
    const auto name = it->path().filename().string();
    if (is_key(name)) {
      out.push_back({name, it->path()});
    } else if (name.rfind(kTempPrefix, 0) == 0) {
      out.push_back({"", it->path()});
    }
  }
  return out;
}

}  // namespace tuvo::files
