// JSON from outside is parsed with a bound on its nesting.
#include <gtest/gtest.h>

#include <string>

#include "util/bounded_json.hpp"

namespace tuvo {
namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonNesting, Table) {
  struct Case {
    std::string text;
    std::size_t max;
    bool within;
  };
  const Case cases[] = {
      {"", 0, true},
      {"1", 0, true},
      {"[]", 0, false},
      {"[]", 1, true},
      {nested(64), 64, true},
      {nested(65), 64, false},
      {R"({"a":{"b":[1,{"c":2}]}})", 4, true},
      {R"({"a":{"b":[1,{"c":2}]}})", 3, false},
      {R"(["[[[[[[", "{{{{"])", 1, true},      // brackets in strings do not count
      {R"(["\"[[[[", "\\", [[]]])", 3, true},  // escaped quotes stay in the string
      {R"(["\"[[[[", "\\", [[]]])", 2, false},
      {"]]]]][", 1, true},                    // stray closers never go below zero
      {std::string(100000, '['), 64, false},  // unterminated: still linear
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_nesting_within(c.text, c.max), c.within) << c.text.substr(0, 40);
  }
}

TEST(ParseBoundedJson, TellsTooDeepFromMalformed) {
  EXPECT_EQ(parse_bounded_json(R"({"value":[1,2]})").value, (nlohmann::json{{"value", {1, 2}}}));
  EXPECT_EQ(parse_bounded_json(nested(kMaxJsonDepth)).value.has_value(), true);

  const auto deep = parse_bounded_json(R"({"value":)" + nested(65536) + "}");
  EXPECT_FALSE(deep.value.has_value());
  EXPECT_EQ(deep.error, JsonParseError::TooDeep);

  for (const char* text : {"{", "[1,]", "nul", "\"\xff\"", ""}) {
    const auto bad = parse_bounded_json(text);
    EXPECT_FALSE(bad.value.has_value()) << text;
    EXPECT_EQ(bad.error, JsonParseError::Malformed) << text;
  }
}

}  // namespace
}  // namespace tuvo
