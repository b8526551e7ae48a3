#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tuvo::assets {

// One row of a table generated at build time (host/tools/asset_pack.cpp): the
// asset's key and where its brotli-compressed bytes sit in the table's blob.
struct AssetRecord {
  const char* key;
  std::uint32_t key_length;
  std::uint32_t offset;
  std::uint32_t compressed_size;
  std::uint32_t size;
};

// An asset found in a table: its key, its compressed bytes and the size of
// the original file.
struct Asset {
  std::string_view key;
  std::span<const std::uint8_t> compressed;
  std::size_t size = 0;
};

// A view of one generated table. The perfect hash, the rows and the blob are
// all static data in the program; a table is three pointers and nothing is
// built at start-up.
class AssetTable {
 public:
  // Returns the row whose key is exactly [key, key + length), or null.
  using LookupFn = const AssetRecord* (*)(const char* key, std::size_t length);

  constexpr AssetTable(LookupFn lookup, std::span<const AssetRecord> records,
                       const std::uint8_t* blob) noexcept
      : lookup_(lookup), records_(records), blob_(blob) {}

  // Exact-key lookup ("/index.html"); no allocation.
  [[nodiscard]] std::optional<Asset> find(std::string_view key) const noexcept;

  [[nodiscard]] std::size_t size() const noexcept { return records_.size(); }
  // The i-th asset in key order, for listing the table.
  [[nodiscard]] Asset at(std::size_t index) const noexcept;

 private:
  [[nodiscard]] Asset to_asset(const AssetRecord& record) const noexcept;

  LookupFn lookup_;
  std::span<const AssetRecord> records_;
  const std::uint8_t* blob_;
};

// Decompresses an asset into `out`, which must hold exactly asset.size bytes.
// Returns false when the stored bytes are not a valid brotli stream of that
// size.
[[nodiscard]] bool decompress_into(const Asset& asset, std::span<std::uint8_t> out) noexcept;

}  // namespace tuvo::assets
