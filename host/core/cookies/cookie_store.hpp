#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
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

  // Creates the file's directory (0700) if missing and loads the file.
  static std::shared_ptr<CookieStore> open(const std::filesystem::path& file);

  std::string cookie_header(const RequestUrl& url);
  void store(const RequestUrl& url, const std::vector<std::string>& set_cookie_headers);

  // Rewrites the file with the persistent cookies not yet expired. Failures
  // are ignored: the file is a cache of the session, not a promise.
  void save();

  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  [[nodiscard]] std::size_t size();

 private:
  std::mutex mutex_;
  CookieJar jar_;
  std::filesystem::path file_;
};

// Where the jar file lives for `application_id`: the per-user data directory.
std::filesystem::path jar_file_path(std::string_view application_id);

}  // namespace tuvo::cookies
