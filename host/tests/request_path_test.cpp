/*
 * Checks how a request path becomes the path of an asset. asset_path_for is tested as a whole,
 * then percent decoding and UTF-8 repair, two steps its results also show, are tested alone. All
 * three tests are tables of input and expected output.
 */
#include <gtest/gtest.h>

#include <string>

#include "scheme/request_path.hpp"

using tuvo::scheme::asset_path_for;
using tuvo::scheme::percent_decode;
using tuvo::scheme::to_valid_utf8;

namespace {

struct Case {
  std::string input;
  std::string expected;
};

}  // namespace

TEST(RequestPath, AssetPathForRequestPaths) {
  const Case cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"//", "/"},  // only one trailing slash is removed
      {"/index.html", "/index.html"},
      {"/lists/abc", "/lists/abc"},
      {"/lists/abc/", "/lists/abc"},
      {"/assets/app.js", "/assets/app.js"},
      {"/a%20b.txt", "/a b.txt"},
      {"/caf%C3%A9.txt", "/caf\xC3\xA9.txt"},
      {"/caf%c3%a9.txt", "/caf\xC3\xA9.txt"},
      {"/%2Fescaped", "//escaped"},
      {"/a%2F", "/a/"},  // the slash is removed before decoding
      {"/plus+sign", "/plus+sign"},
      {"/bad%zzescape", "/bad%zzescape"},
      {"/cut%4", "/cut%4"},
      {"/cut%", "/cut%"},
      {"/%FF", "/\xEF\xBF\xBD"},  // invalid UTF-8 replaced
      {"index.html", "/index.html"},
      {"%2F", "/"},
  };
  for (const auto& c : cases) {
    // The order of steps shows in the rows. A trailing slash goes before decoding, so "/a%2F" ends
    // in "/a/". The index page is also chosen before decoding, so "%2F" gives "/" and not
    // "/index.html".
    EXPECT_EQ(asset_path_for(c.input), c.expected) << '"' << c.input << '"';
  }
}

TEST(RequestPath, PercentDecode) {
  const Case cases[] = {
      {"", ""},       {"plain", "plain"},
      {"%41", "A"},   {"%4a%4A", "JJ"},
      {"%", "%"},     {"%4", "%4"},
      {"a%", "a%"},   {"%%41", "%A"},
      {"%G1", "%G1"}, {"%00", std::string(1, '\0')},
      {"a+b", "a+b"}, {"%E2%9C%93", "\xE2\x9C\x93"},
  };
  for (const auto& c : cases) {
    // A percent sign without two hex digits is copied and reading goes on right behind it, so
    // "%%41" gives "%A". A plus sign is not a space here.
    EXPECT_EQ(percent_decode(c.input), c.expected) << '"' << c.input << '"';
  }
}

TEST(RequestPath, InvalidUtf8IsReplacedByMaximalSubpart) {
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"ascii", "ascii"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xE2\x9C\x93", "\xE2\x9C\x93"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xFF", r},
      {"\x80", r},
      {"\xC0\xAF", r + r},                  // overlong: each byte on its own
      {"\xE0\x80\xAF", r + r + r},          // overlong three-byte form
      {"\xED\xA0\x80", r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\xE2\x9C", r},                      // cut short: one replacement
      {"\xE2\x9Cx", r + "x"},
      {"\xF0\x9F\x98", r},
      {"a\xC3", "a" + r},
      {"\xC3\xA9\xFF\xC3\xA9", "\xC3\xA9" + r + "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    // E2 9C could begin a character, so the pair gives one replacement. In E0 80 AF the 80 may not
    // follow E0, so each byte gets its own.
    EXPECT_EQ(to_valid_utf8(c.input), c.expected);
  }
}
