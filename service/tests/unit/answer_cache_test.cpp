// The cache of validated answers: kept by key, least recently used out first, never over its
// bound, and only plain 200 answers.
#include "api_core/answer_cache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tuvo::api {
namespace {

http::Response answer(std::size_t bytes) {
  return http::Response::text(200, "application/json", std::string(bytes, 'x'));
}

TEST(AnswerCache, KeepsByKeyAndDropsTheLeastRecentlyUsedBeyondItsBound) {
  AnswerCache cache(4000);
  cache.keep("a", answer(900));
  cache.keep("b", answer(900));
  cache.keep("c", answer(900));
  ASSERT_TRUE(cache.find("a"));  // used again: now the newest
  cache.keep("d", answer(900));
  cache.keep("e", answer(900));
  EXPECT_FALSE(cache.find("b"));
  EXPECT_TRUE(cache.find("a"));
  EXPECT_TRUE(cache.find("e"));
  EXPECT_LE(cache.bytes(), 4000u);
  EXPECT_EQ(cache.find("e")->body.size(), 900u);
}

TEST(AnswerCache, KeepsOnlyPlainSuccessesThatFitComfortably) {
  AnswerCache cache(4000);
  cache.keep("error", http::error_response(404, "NOT_FOUND", "Not found."));
  cache.keep("huge", answer(3000));  // over a quarter of the bound
  EXPECT_FALSE(cache.find("error"));
  EXPECT_FALSE(cache.find("huge"));
  AnswerCache none(0);
  none.keep("a", answer(10));
  EXPECT_FALSE(none.find("a"));
}

}  // namespace
}  // namespace tuvo::api
