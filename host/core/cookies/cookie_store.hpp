#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cookies/cookie_jar.hpp"

namespace tuvo::cookies {

// The process's cookie jar behind its one lock, with the file it persists to.
// The transport holds the lock briefly per request and per response; save()
// holds it for the whole rewrite, so the file always holds one complete
// snapshot and saves never interleave.
class CookieStore {
 public:
  CookieStore(CookieJar jar, std::filesystem::path file);

  // Loads the file (a missing one is an empty jar). Its folder must exist:
  // saves write there.
  static std::shared_ptr<CookieStore> open(const std::filesystem::path& file);

  std::string cookie_header(const RequestUrl& url);
  void store(const RequestUrl& url, const std::vector<std::string>& set_cookie_headers);

  // Rewrites the file with the persistent cookies not yet expired, so that
  // it holds the jar as it is now. When the file is still the one the last
  // save wrote, with the same text, it already does and is left alone: a
  // rewrite costs a synchronous flush on common file systems. That text is
  // not even rebuilt while nothing in the jar changed and no cookie expired
  // since. Failures are ignored: the file is a cache of the session, not a
  // promise.
  void save();

  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  [[nodiscard]] std::size_t size();

 private:
  // What identifies the file the last save wrote.
  struct FileStamp {
    unsigned long long device = 0, inode = 0, size = 0;
    long long modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
  };
  [[nodiscard]] std::optional<FileStamp> stamp() const;

  std::mutex mutex_;
  CookieJar jar_;
  std::filesystem::path file_;
  std::string written_text_;
  std::optional<FileStamp> written_stamp_;
  // The jar as of the last save: its change count, and when its text would
  // next change by a cookie expiring.
  std::uint64_t written_changes_ = 0;
  std::optional<Instant> written_until_;
};

}  // namespace tuvo::cookies
