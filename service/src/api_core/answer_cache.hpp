#pragma once
// Recent answers of validated reads, by validator and coding. A validator names the data an answer
// was built from (api_core/validators.hpp), so an answer kept under it stays right for as long as
// anyone asks with it: a second device reading unchanged data gets it without the answer being
// built or coded again. Bounded in bytes; least recently used first out. Thread-safe.
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "http/response.hpp"

namespace tuvo::api {

class AnswerCache {
 public:
  explicit AnswerCache(std::size_t max_bytes) : max_bytes_(max_bytes) {}

  std::optional<http::Response> find(const std::string& key);
  // Keeps a copy of `response` (a plain 200 without a stream), unless it alone is over the bound.
  void keep(const std::string& key, const http::Response& response);

  std::size_t bytes() const;

 private:
  struct Entry {
    std::string key;
    http::Response response;
    std::size_t bytes;
  };
  const std::size_t max_bytes_;
  mutable std::mutex mutex_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> by_key_;
  std::size_t bytes_ = 0;
};

}  // namespace tuvo::api
