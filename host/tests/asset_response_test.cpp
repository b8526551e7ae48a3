/*
 * Checks how serve_asset turns a request path into a table key, a MIME type, a body and a status.
 * The first tests use the generated fixture table; the last builds two small tables by hand to
 * reach the 404 and 500 answers, which the fixture's own index page would otherwise hide.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixture_assets.hpp"
#include "scheme/asset_response.hpp"

using tuvo::scheme::serve_asset;

namespace {

// One request with the table key and MIME type it must resolve to.
struct Case {
  std::string request_path;
  std::string key;
  std::string mime_type;
};

std::string text(const std::vector<std::uint8_t>& body) { return {body.begin(), body.end()}; }

}  // namespace

TEST(AssetResponse, ResolvesRequestPathsWithFallbacks) {
  const auto table = tuvo::assets::generated::fixture_assets();
  const Case cases[] = {
      {"", "/index.html", "text/html"},
      {"/", "/index.html", "text/html"},
      {"/index.html", "/index.html", "text/html"},
      {"/lists/abc", "/index.html", "text/html"},  // an interface route
      {"/lists/abc/", "/index.html", "text/html"},
      {"/about", "/about.html", "text/html"},  // + ".html"
      {"/about/", "/about.html", "text/html"},
      {"/docs", "/docs/index.html", "text/html"},  // + "/index.html"
      {"/docs/", "/docs/index.html", "text/html"},
      {"/docs/guide", "/docs/guide.html", "text/html"},
      {"/assets/app-1a2b.js", "/assets/app-1a2b.js", "text/javascript"},
      {"/assets/app-1a2b.css", "/assets/app-1a2b.css", "text/css"},
      {"/assets/app%2D1a2b.js", "/assets/app-1a2b.js", "text/javascript"},  // escaped "-"
      {"/%61ssets/app-1a2b.js", "/assets/app-1a2b.js", "text/javascript"},
      {"/a%20b.txt", "/a b.txt", "text/plain"},
      {"/caf%C3%A9.txt", "/caf\xC3\xA9.txt", "text/plain"},
      {"/caf%FF.txt", "/index.html", "text/html"},  // decoded to U+FFFD, then not found
      {"/version.json", "/version.json", "application/json"},
      {"/Export.command", "/Export.command", "text/plain"},  // sniffed
      {"/logo", "/logo", "image/png"},                       // sniffed
      {"/empty.txt", "/empty.txt", "text/plain"},
      {"/assets/missing.js", "/index.html", "text/html"},
  };
  for (const auto& c : cases) {
    const auto response = serve_asset(table, c.request_path);
    EXPECT_EQ(response.status, 200) << c.request_path;
    EXPECT_EQ(response.key, c.key) << c.request_path;
    EXPECT_EQ(response.mime_type, c.mime_type) << c.request_path;
    // The body must have the size the table records for the expected key, so a right key with
    // another file's bytes of different length fails.
    EXPECT_EQ(response.body.size(), table.find(c.key)->size) << c.request_path;
  }
}

TEST(AssetResponse, AnswersWithTheDecompressedFile) {
  const auto table = tuvo::assets::generated::fixture_assets();
  EXPECT_EQ(text(serve_asset(table, "/assets/app-1a2b.js").body), "export const answer = 42;\n");
  // The first 15 characters are exactly the doctype, which is enough to know the index page.
  EXPECT_EQ(text(serve_asset(table, "/").body).substr(0, 15), "<!doctype html>");
}

namespace {

const tuvo::assets::AssetRecord* find_nothing(const char*, std::size_t) { return nullptr; }

// 11 is the length of "/index.html" and 4 the byte count of kGarbage, so the lookup succeeds and
// the failure comes from decompression.
constexpr tuvo::assets::AssetRecord kBroken[] = {{"/index.html", 11, 0, 4, 100}};
constexpr std::uint8_t kGarbage[] = {0xFF, 0xFF, 0xFF, 0xFF};
// The key arrives as pointer and length, so it is compared by length rather than as a C string.
const tuvo::assets::AssetRecord* find_broken(const char* key, std::size_t length) {
  return std::string_view(key, length) == "/index.html" ? &kBroken[0] : nullptr;
}

}  // namespace

TEST(AssetResponse, ErrorsWhenNothingMatchesOrBytesAreCorrupt) {
  const tuvo::assets::AssetTable empty(find_nothing, {}, nullptr);
  // The fallback to /index.html finds nothing either, which is what makes this a 404.
  const auto missing = serve_asset(empty, "/lists/abc");
  EXPECT_EQ(missing.status, 404);
  EXPECT_TRUE(missing.body.empty());

  const tuvo::assets::AssetTable broken(find_broken, kBroken, kGarbage);
  // "/" resolves to the broken /index.html: a file that is found but cannot be decompressed gives
  // 500 and no partial body.
  const auto corrupt = serve_asset(broken, "/");
  EXPECT_EQ(corrupt.status, 500);
  EXPECT_TRUE(corrupt.body.empty());
}
