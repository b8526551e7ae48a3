// The JSON writer of the large task reads: its output must parse back to what was written.
#include "api_core/json_writer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tuvo::api {
namespace {

struct StringCase {
  std::string text;
  const char* written;
};

class JsonWriterStrings : public ::testing::TestWithParam<StringCase> {};

// The exact text is compared first and then parsed by nlohmann, an independent reader, so a table
// entry whose expected text is itself wrong JSON fails as well.
TEST_P(JsonWriterStrings, EscapeWhatJsonRequires) {
  JsonWriter out;
  out.string(GetParam().text);
  const std::string json = out.take();
  EXPECT_EQ(json, GetParam().written);
  EXPECT_EQ(nlohmann::json::parse(json), GetParam().text);
}

// The nul case passes a length of 5 because a plain literal would end at the nul. Other rows put
// the character to escape after 8 or 16 plain ones, where a writer that handles text in blocks
// could miss it.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonWriterStrings,
    ::testing::Values(
        StringCase{"", R"("")"}, StringCase{"plain", R"("plain")"},
        StringCase{"say \"hi\"", R"("say \"hi\"")"}, StringCase{"back\\slash", R"("back\\slash")"},
        StringCase{"line\nbreak\r\ttab", R"("line\nbreak\r\ttab")"},
        StringCase{std::string("nul\0x", 5), R"("nul\u0000x")"},
        StringCase{"\x1f end", R"("\u001f end")"}, StringCase{"ünïcødé ✓", "\"ünïcødé ✓\""},
        StringCase{"sixteen chars ok then \"quoted\"", R"("sixteen chars ok then \"quoted\"")"},
        StringCase{"abcdefgh\\ijklmnop\x01", R"("abcdefgh\\ijklmnop\u0001")"},
        StringCase{"exactly8", R"("exactly8")"}));

// Each value follows a different kind of neighbour, so a missing or doubled comma shows. 3.0 is
// written as 3, and raw() text goes in unquoted but still gets its comma.
TEST(JsonWriter, PlacesCommasAndWritesNumbers) {
  JsonWriter out;
  out.begin_object();
  out.key("a").begin_array().integer(1).number(2.5).number(3.0).null().boolean(false).end_array();
  out.key("b").string_or_null(std::nullopt);
  out.key("c").raw(R"(["x"])");
  out.key("d").begin_object().end_object();
  out.end_object();
  EXPECT_EQ(out.take(), R"({"a":[1,2.5,3,null,false],"b":null,"c":["x"],"d":{}})");
}

}  // namespace
}  // namespace tuvo::api
