/*
 * Checks that instants written in several ISO 8601 shapes come out in one wire form, UTC with
 * three fraction digits, or are refused. Each table row goes through normaliseInstant, and the
 * result is compared with the row's expected text. A separate test calls parseInstant and
 * formatInstant directly, to show that sorting the formatted text sorts the times.
 */
#include "domain/instant.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

struct ParseCase {
  const char* text;
  const char* wire;  // nullptr: refused
};

class InstantParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(InstantParse, ReadsIntoTheWireForm) {
  const auto& c = GetParam();
  const auto normalised = normaliseInstant(c.text);
  if (c.wire == nullptr) {
    EXPECT_FALSE(normalised.has_value()) << c.text;
  } else {
    // Ends this row when nothing was parsed, because the next line dereferences the optional.
    ASSERT_TRUE(normalised.has_value()) << c.text;
    EXPECT_EQ(*normalised, c.wire);
  }
}

// Offsets are folded into UTC: 01:00 at -0630 becomes 07:30Z. The year range applies after that
// conversion, so 23:30 at -01:00 on the last day of 9999 is refused for landing in year 10000.
INSTANTIATE_TEST_SUITE_P(
    Table, InstantParse,
    ::testing::Values(ParseCase{"2024-03-10T07:00:00.000Z", "2024-03-10T07:00:00.000Z"},
                      ParseCase{"2024-03-10T07:00:00Z", "2024-03-10T07:00:00.000Z"},
                      ParseCase{"2024-03-10T07:00Z", "2024-03-10T07:00:00.000Z"},
                      ParseCase{"2024-03-10T07:00:00.5Z", "2024-03-10T07:00:00.500Z"},
                      ParseCase{"2024-03-10T07:00:00.123456Z", "2024-03-10T07:00:00.123Z"},
                      ParseCase{"2024-03-10T09:30:00.000+02:00", "2024-03-10T07:30:00.000Z"},
                      ParseCase{"2024-03-10T01:00:00.000-0630", "2024-03-10T07:30:00.000Z"},
                      ParseCase{"2024-12-31T23:59:59.999-01:00", "2025-01-01T00:59:59.999Z"},
                      ParseCase{"2024-02-29T00:00:00.000Z", "2024-02-29T00:00:00.000Z"},
                      ParseCase{"2023-02-29T00:00:00.000Z", nullptr},
                      ParseCase{"9999-12-31T23:59:59.999Z", "9999-12-31T23:59:59.999Z"},
                      ParseCase{"0000-01-01T00:00:00.000Z", "0000-01-01T00:00:00.000Z"},
                      ParseCase{"9999-12-31T23:30:00.000-01:00", nullptr},
                      ParseCase{"0000-01-01T00:30:00.000+01:00", nullptr},
                      ParseCase{"2024-13-01T00:00:00.000Z", nullptr},
                      ParseCase{"2024-01-01T24:00:00.000Z", nullptr},
                      ParseCase{"2024-01-01T10:60:00.000Z", nullptr},
                      ParseCase{"2024-01-01T10:00:00.000", nullptr},
                      ParseCase{"2024-01-01", nullptr}, ParseCase{"", nullptr},
                      ParseCase{"tomorrow", nullptr},
                      ParseCase{"2024-01-01T10:00:00.000Z trailing", nullptr},
                      ParseCase{"2024-01-01T10:00:00.Z", nullptr}));

TEST(InstantFormat, TextOrderIsTimeOrder) {
  const auto a = *parseInstant("2024-01-01T09:59:59.999Z");
  const auto b = *parseInstant("2024-01-01T10:00:00.000Z");
  // Plain string comparison works because the fields have a fixed width and run from year to
  // millisecond; "09" sorts before "10" thanks to the leading zero.
  EXPECT_LT(formatInstant(a), formatInstant(b));
  EXPECT_EQ(formatInstant(Instant{}), "1970-01-01T00:00:00.000Z");
}

}  // namespace
}  // namespace tuvo::domain
