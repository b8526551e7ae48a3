#pragma once
// The one exception handlers throw to answer with an error envelope. Anything else that escapes a
// handler becomes a 500 with a generic message (its text goes to the log only).
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace tuvo::http {

class ApiError : public std::runtime_error {
 public:
  ApiError(int status, std::string code, const std::string& message,
           nlohmann::json details = nullptr)
      : std::runtime_error(message),
        status_(status),
        code_(std::move(code)),
        details_(std::move(details)) {}

  int status() const { return status_; }
  const std::string& code() const { return code_; }
  const nlohmann::json& details() const { return details_; }

  static ApiError bad_request(std::string code, const std::string& message,
                              nlohmann::json details = nullptr) {
    return {400, std::move(code), message, std::move(details)};
  }
  static ApiError unauthenticated() {
    return {401, "UNAUTHENTICATED", "Please sign in to continue."};
  }
  static ApiError not_found(const std::string& message = "Not found.") {
    return {404, "NOT_FOUND", message};
  }
  static ApiError forbidden(const std::string& message) { return {403, "FORBIDDEN", message}; }
  static ApiError conflict(std::string code, const std::string& message) {
    return {409, std::move(code), message};
  }

 private:
  int status_;
  std::string code_;
  nlohmann::json details_;
};

}  // namespace tuvo::http
