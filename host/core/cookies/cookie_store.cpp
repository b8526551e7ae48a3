/*
 * Shares one cookie jar between threads and writes it to its file only when needed. The public
 * calls that touch the jar hold the mutex, since CookieJar has no locking of its own. save
 * remembers the text, change count, next expiry and file stamp of its last write and compares them
 * to skip needless work.
 */
#include "cookies/cookie_store.hpp"

#include <sys/stat.h>

#include <utility>

#include "cookies/cookie_time.hpp"
#include "cookies/jar_file.hpp"

namespace tuvo::cookies {

CookieStore::CookieStore(CookieJar jar, std::filesystem::path file)
    : jar_(std::move(jar)), file_(std::move(file)) {}

std::shared_ptr<CookieStore> CookieStore::open(const std::filesystem::path& file) {
  return std::make_shared<CookieStore>(load_jar_file(file, now_utc()), file);
}

std::string CookieStore::cookie_header(const RequestUrl& url) {
  const std::lock_guard lock(mutex_);
  return jar_.cookie_header(url, now_utc());
}

void CookieStore::store(const RequestUrl& url, const std::vector<std::string>& set_cookie_headers) {
  if (set_cookie_headers.empty()) return;
  // One instant serves the whole batch, so all headers of a response are judged at the same time.
  const auto now = now_utc();
  const std::lock_guard lock(mutex_);
  for (const auto& header : set_cookie_headers) jar_.store(url, header, now);
}

void CookieStore::save() {
  const std::lock_guard lock(mutex_);
  const auto now = now_utc();
  // Skipping needs a successful earlier write, no change in the jar and no expiry reached since
  // then.
  const bool unchanged = written_stamp_ && jar_.changes() == written_changes_ &&
                         (!written_until_ || now < *written_until_);
  // The stamp is compared too, so a file replaced or deleted by something else is written again.
  if (unchanged && stamp() == written_stamp_) return;
  std::string text = jar_text(jar_, now);
  // The jar may have changed and still give the same text, for instance after a cookie was stored
  // again unaltered; then only the bookkeeping moves on.
  if (written_stamp_ && text == written_text_ && stamp() == written_stamp_) {
    written_changes_ = jar_.changes();
    written_until_ = jar_.next_expiry();
    return;
  }
  if (write_jar_file(file_, text)) {
    written_text_ = std::move(text);
    written_stamp_ = stamp();
    written_changes_ = jar_.changes();
    written_until_ = jar_.next_expiry();
  } else {
    // Without a stamp neither shortcut applies, so the next save tries to write again.
    written_stamp_.reset();
  }
}

std::optional<CookieStore::FileStamp> CookieStore::stamp() const {
  struct stat info {};
  // A file that cannot be examined has no stamp, which never equals a remembered one.
  if (::stat(file_.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{
      static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
      static_cast<unsigned long long>(info.st_size),
      static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

std::size_t CookieStore::size() {
  const std::lock_guard lock(mutex_);
  return jar_.size();
}

}  // namespace tuvo::cookies
