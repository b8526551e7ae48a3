/*
 * Sends one HTTP request per call through libcurl and turns the answer into an HttpResult. The
 * verb helpers add "/api" and, where there is a body, a JSON content type, then go through
 * request(). Each request uses a fresh curl handle, so the only state carried between calls lives
 * in the client itself: request() sends the held session and client_id as headers and updates
 * session from the Set-Cookie headers that come back. Transport errors and unexpected sign-in
 * answers are reported as test failures, not exceptions.
 */
#include "support/http_client.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tuvo::test {

namespace {

std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// libcurl calls this once per header line. "Content-Type: text/html\r\n" is stored as
// "content-type" and "text/html"; the status line and the closing blank line have no colon and are
// skipped. Returning less than the size received would make libcurl abort the transfer.
std::size_t collect_header(char* data, std::size_t size, std::size_t count, void* out) {
  auto* headers = static_cast<std::multimap<std::string, std::string>*>(out);
  std::string line(data, size * count);
  const auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ')) value.erase(value.begin());
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    headers->emplace(std::move(name), std::move(value));
  }
  return size * count;
}

}  // namespace

// The lookup is exact and the stored names are in lower case, so `name` must be in lower case too.
std::optional<std::string> HttpResult::header(const std::string& name) const {
  const auto it = headers.find(name);
  if (it == headers.end()) return std::nullopt;
  return it->second;
}

std::string HttpResult::error_code() const {
  // The type checks let this be called on any answer, including one whose json is null after a
  // failed request.
  if (json.is_object() && json.contains("error") && json["error"].is_object()) {
    return json["error"].value("code", "");
  }
  return "";
}

std::string HttpResult::error_message() const {
  if (json.is_object() && json.contains("error") && json["error"].is_object()) {
    return json["error"].value("message", "");
  }
  return "";
}

HttpClient::HttpClient(std::string origin) : origin_(std::move(origin)) {}

HttpResult HttpClient::request(const std::string& method, const std::string& url_path,
                               const std::optional<std::string>& body,
                               const std::vector<std::string>& headers) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  HttpResult result;
  const std::string url = origin_ + url_path;
  curl_slist* list = nullptr;
  // curl_slist_append copies the string, so the temporaries below may die, but the list itself
  // must live until the transfer is over.
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  if (!client_id.empty()) list = curl_slist_append(list, ("x-client-id: " + client_id).c_str());
  if (session) list = curl_slist_append(list, ("Cookie: tuvo_session=" + *session).c_str());
  // A caller that passes its own Expect header keeps it; otherwise the empty one below removes
  // libcurl's.
  const bool expect_given = std::any_of(headers.begin(), headers.end(), [](const std::string& h) {
    return h.rfind("Expect", 0) == 0;
  });
  if (!expect_given) list = curl_slist_append(list, "Expect:");  // no 100-continue wait
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PATH_AS_IS, 1L);  // send "..", "%2e" as written
  // CUSTOMREQUEST changes only the word sent. Without NOBODY, libcurl would wait for a body that a
  // HEAD answer never has.
  if (method == "HEAD") curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
  if (body) {
    // libcurl keeps this pointer without copying, so `body` must outlive the perform call. The
    // explicit size lets a body contain zero bytes.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(body->size()));
  }
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect_body);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, collect_header);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &result.headers);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  const CURLcode rc = curl_easy_perform(curl.get());
  curl_slist_free_all(list);
  // The failure is recorded but the test runs on, with status still 0 and session unchanged.
  if (rc != CURLE_OK) {
    ADD_FAILURE() << method << " " << url_path << ": " << curl_easy_strerror(rc);
    return result;
  }
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.status);
  // With exceptions turned off, a body that isn't JSON gives a discarded value, which the next
  // line turns into null.
  result.json = nlohmann::json::parse(result.body, nullptr, false);
  if (result.json.is_discarded()) result.json = nullptr;

  for (auto [it, end] = result.headers.equal_range("set-cookie"); it != end; ++it) {
    const std::string& cookie = it->second;
    const std::string prefix = "tuvo_session=";
    if (cookie.rfind(prefix, 0) != 0) continue;
    last_set_cookie = cookie;
    // For "tuvo_session=abc; Path=/" the semicolon is at 16 and the prefix is 13 long, so 3
    // characters are taken: "abc". With no semicolon the count is still huge and substr() stops at
    // the end of the string.
    const auto value = cookie.substr(prefix.size(), cookie.find(';') - prefix.size());
    // An empty value or Max-Age=0 is how a server deletes a cookie, so the client counts as signed
    // out from here.
    if (value.empty() || cookie.find("Max-Age=0") != std::string::npos) {
      session.reset();
    } else {
      session = value;
    }
  }
  return result;
}

HttpResult HttpClient::get(const std::string& path) {
  return request("GET", "/api" + path, std::nullopt);
}

HttpResult HttpClient::post(const std::string& path, const nlohmann::json& body) {
  return request("POST", "/api" + path, body.dump(), {"Content-Type: application/json"});
}

HttpResult HttpClient::post(const std::string& path) {
  return request("POST", "/api" + path, std::nullopt);
}

HttpResult HttpClient::put(const std::string& path, const nlohmann::json& body) {
  return request("PUT", "/api" + path, body.dump(), {"Content-Type: application/json"});
}

HttpResult HttpClient::patch(const std::string& path, const nlohmann::json& body) {
  return request("PATCH", "/api" + path, body.dump(), {"Content-Type: application/json"});
}

HttpResult HttpClient::del(const std::string& path) {
  return request("DELETE", "/api" + path, std::nullopt);
}

nlohmann::json HttpClient::register_user(const std::string& email, const std::string& password) {
  auto r = post("/auth/register", {{"email", email}, {"password", password}});
  // EXPECT lets the test go on after a mismatch, so the caller may get an error body or null back.
  EXPECT_EQ(r.status, 201) << r.body;
  EXPECT_TRUE(session.has_value());
  return r.json;
}

nlohmann::json HttpClient::login(const std::string& email, const std::string& password) {
  auto r = post("/auth/login", {{"email", email}, {"password", password}});
  EXPECT_EQ(r.status, 200) << r.body;
  EXPECT_TRUE(session.has_value());
  return r.json;
}

}  // namespace tuvo::test
