/*
 * Pins instants' text forms against literal UTC strings and checks that parsing inverts
 * formatting.
 */
#include "util/time.hpp"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(Instants, FormatWithMilliseconds) {
  const auto t = Clock::time_point{} + std::chrono::milliseconds(1700000000123);
  EXPECT_EQ(format_instant(t), "2023-11-14T22:13:20.123Z");
  // A zero fraction is still written as three digits.
  EXPECT_EQ(format_instant(Clock::time_point{}), "1970-01-01T00:00:00.000Z");
}

TEST(Instants, RoundTrip) {
  const auto t = Clock::time_point{} + std::chrono::milliseconds(1700000000123);
  EXPECT_EQ(parse_instant(format_instant(t)), t);
  // The fraction is optional on input; omitting it yields the whole second, 123 ms before t.
  EXPECT_EQ(parse_instant("2023-11-14T22:13:20Z"), t - std::chrono::milliseconds(123));
}

TEST(Instants, RejectMalformedText) {
  // Beyond shape, February 30 must fail calendar checks, and trailing text after Z must not be
  // ignored.
  for (const char* bad : {"", "2023-11-14", "2023-11-14T22:13:20.123", "2023-13-01T00:00:00.000Z",
                          "2023-02-30T00:00:00.000Z", "2023-11-14T22:13:20.123Zjunk"}) {
    EXPECT_EQ(parse_instant(bad), std::nullopt) << bad;
  }
}

TEST(Instants, MailDate) {
  const auto t = Clock::time_point{} + std::chrono::seconds(1700000000);
  EXPECT_EQ(format_mail_date(t), "Tue, 14 Nov 2023 22:13:20 +0000");
}

}  // namespace
}  // namespace tuvo
