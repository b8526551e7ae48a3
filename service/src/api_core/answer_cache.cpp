/*
 * Holds whole responses in a list ordered by use, with a map from each key to its place in the
 * list. Both, and the byte count, change together under one mutex, and callers get copies, so an
 * answer stays usable after its entry is dropped.
 */
#include "api_core/answer_cache.hpp"

namespace tuvo::api {

namespace {

std::size_t size_of(const std::string& key, const http::Response& r) {
  std::size_t n = key.size() + r.body.size() + 64;
  for (const auto& f : r.headers) n += f.name.size() + f.value.size();
  return n;
}

}  // namespace

std::optional<http::Response> AnswerCache::find(const std::string& key) {
  const std::lock_guard lock(mutex_);
  const auto it = by_key_.find(key);
  if (it == by_key_.end()) return std::nullopt;
  // Splicing moves the entry to the front without invalidating its iterator, so the map needs no
  // update.
  order_.splice(order_.begin(), order_, it->second);
  return it->second->response;
}

void AnswerCache::keep(const std::string& key, const http::Response& response) {
  if (response.status != 200 || response.stream) return;
  const auto bytes = size_of(key, response);
  // With a bound of 1000 bytes, an answer of 251 is not kept, so a single one can't push out most
  // of the others.
  if (bytes > max_bytes_ / 4) return;
  const std::lock_guard lock(mutex_);
  if (const auto it = by_key_.find(key); it != by_key_.end()) {
    // The old entry's bytes go first, or replacing a key would count it twice.
    bytes_ -= it->second->bytes;
    order_.erase(it->second);
    by_key_.erase(it);
  }
  order_.push_front(Entry{key, response, bytes});
  by_key_[key] = order_.begin();
  bytes_ += bytes;
  while (bytes_ > max_bytes_ && !order_.empty()) {
    bytes_ -= order_.back().bytes;
    // The key is read from the entry itself, so this must come before pop_back.
    by_key_.erase(order_.back().key);
    order_.pop_back();
  }
}

std::size_t AnswerCache::bytes() const {
  const std::lock_guard lock(mutex_);
  return bytes_;
}

}  // namespace tuvo::api
