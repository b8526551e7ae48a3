#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/asset_table.hpp"
#include "fixture_assets.hpp"
#include "interface_assets.hpp"

namespace fs = std::filesystem;
using tuvo::assets::Asset;
using tuvo::assets::AssetTable;
using tuvo::assets::decompress_into;

namespace {

std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> inflate(const Asset& asset) {
  std::vector<std::uint8_t> out(asset.size);
  EXPECT_TRUE(decompress_into(asset, out)) << asset.key;
  return out;
}

// Every file under `root` is in `table` under "/" + its relative path, and
// decompresses to the file's bytes; the table holds nothing else. The build's brotli and gzip
// copies (for the service's browsers) are left out of the table.
void expect_table_mirrors(const AssetTable& table, const fs::path& root) {
  std::size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    // Built with append: GCC 12 at -O3 warns falsely (-Wrestrict) on "/" + string.
    std::string key = "/";
    key += fs::relative(item.path(), root).generic_string();
    const auto ext = item.path().extension();
    if (ext == ".br" || ext == ".gz") {
      EXPECT_FALSE(table.find(key)) << key << " is a coded copy";
      continue;
    }
    ++files;
    const auto asset = table.find(key);
    ASSERT_TRUE(asset.has_value()) << key;
    EXPECT_EQ(asset->key, key);
    EXPECT_EQ(inflate(*asset), read_file(item.path())) << key;
  }
  EXPECT_EQ(table.size(), files);
}

}  // namespace

TEST(AssetTable, FixtureTableHoldsEveryFileByteForByte) {
  expect_table_mirrors(tuvo::assets::generated::fixture_assets(), TUVO_FIXTURE_DIST);
}

TEST(AssetTable, InterfaceTableHoldsTheWholeInterfaceBuild) {
  expect_table_mirrors(tuvo::assets::generated::interface_assets(), TUVO_CLIENT_DIST);
}

TEST(AssetTable, ListsAssetsInKeyOrder) {
  const AssetTable table = tuvo::assets::generated::fixture_assets();
  ASSERT_GT(table.size(), 1u);
  for (std::size_t i = 1; i < table.size(); ++i) {
    EXPECT_LT(table.at(i - 1).key, table.at(i).key);
    EXPECT_EQ(table.find(table.at(i).key)->key, table.at(i).key);
  }
}

TEST(AssetTable, FindsOnlyExactKeys) {
  const AssetTable table = tuvo::assets::generated::fixture_assets();
  const std::string with_nul("/index.html\0x", 13);
  const std::vector<std::string> misses = {
      "",
      "/",
      "index.html",                    // no leading slash
      "/index.htm",                    // prefix of a key
      "/index.html/",                  // key plus more
      "/INDEX.HTML",                   // keys are case-sensitive
      "/assets/app-1a2b",              // no extension
      "/a%20b.txt",                    // lookups take decoded paths
      "/nothing-here.js",              // absent
      with_nul,                        // a key followed by a NUL and more
      std::string("/index.html", 10),  // shorter than the key
  };
  for (const auto& key : misses) {
    EXPECT_FALSE(table.find(key).has_value()) << '"' << key << '"';
  }
  // The key need not be NUL-terminated: look it up inside a longer buffer.
  const std::string buffer = "/index.html.gz";
  EXPECT_TRUE(table.find(std::string_view(buffer).substr(0, 11)).has_value());
}

TEST(AssetTable, DecompressionRejectsWrongSizesAndCorruptBytes) {
  const AssetTable table = tuvo::assets::generated::fixture_assets();
  const Asset index = *table.find("/index.html");
  std::vector<std::uint8_t> small(index.size - 1);
  EXPECT_FALSE(decompress_into(index, small));
  std::vector<std::uint8_t> large(index.size + 1);
  EXPECT_FALSE(decompress_into(index, large));

  const std::vector<std::uint8_t> garbage = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x12};
  const Asset corrupt{"/corrupt", garbage, 10};
  std::vector<std::uint8_t> out(10);
  EXPECT_FALSE(decompress_into(corrupt, out));

  // A stream that is valid but says the file is longer than it is.
  Asset lying = index;
  lying.size = index.size + 5;
  std::vector<std::uint8_t> lying_out(lying.size);
  EXPECT_FALSE(decompress_into(lying, lying_out));
}

TEST(AssetTable, EmptyFileRoundTrips) {
  const auto empty = tuvo::assets::generated::fixture_assets().find("/empty.txt");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->size, 0u);
  EXPECT_FALSE(empty->compressed.empty());
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(decompress_into(*empty, out));
}
