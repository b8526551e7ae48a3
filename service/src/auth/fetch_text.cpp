/*
 * Returns the whole content of a URL, downloaded with libcurl, or of a local file, chosen by the
 * prefix of the source. A failed download or an unopenable file ends in an exception, not in
 * partial text.
 */
#include "auth/fetch_text.hpp"

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "util/text.hpp"

namespace tuvo::auth {

namespace {

constexpr std::size_t kMaxDocument = 1024 * 1024;

// libcurl takes any return value other than the chunk's size as a write error and aborts the
// transfer. With 1,048,000 bytes held, a chunk of 1,000 would pass the 1,048,576 limit, so it
// answers 0.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  auto* text = static_cast<std::string*>(out);
  if (text->size() + size * count > kMaxDocument) return 0;
  text->append(data, size * count);
  return size * count;
}

std::string fetch_url(const std::string& url) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("cannot start a download of " + url);
  std::string body;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  // Must point to a std::string, since collect casts the pointer back to one.
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 10L);
  // Keeps libcurl from using signals for timeouts, which does not suit a process with several
  // threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  const CURLcode rc = curl_easy_perform(curl.get());
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (rc != CURLE_OK) {
    throw std::runtime_error("cannot download " + url + ": " + curl_easy_strerror(rc));
  }
  // libcurl reports success for an error page too, so the status is checked separately.
  if (status != 200) {
    throw std::runtime_error("cannot download " + url + ": status " + std::to_string(status));
  }
  return body;
}

}  // namespace

std::string fetch_text(const std::string& source) {
  if (starts_with_icase(source, "https://") || starts_with_icase(source, "http://")) {
    return fetch_url(source);
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + source);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tuvo::auth
