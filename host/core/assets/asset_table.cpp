/*
 * Finds packed assets through the table's lookup function and unpacks them with brotli. A lookup
 * copies no contents, because to_asset() only builds views into the key and the blob; the bytes
 * are written later, by decompress_into(), into the caller's buffer.
 */
#include "assets/asset_table.hpp"

#include <brotli/decode.h>

namespace tuvo::assets {

std::optional<Asset> AssetTable::find(std::string_view key) const noexcept {
  const AssetRecord* record = lookup_(key.data(), key.size());
  if (record == nullptr) return std::nullopt;
  return to_asset(*record);
}

Asset AssetTable::at(std::size_t index) const noexcept { return to_asset(records_[index]); }

Asset AssetTable::to_asset(const AssetRecord& record) const noexcept {
  return Asset{std::string_view(record.key, record.key_length),
               std::span<const std::uint8_t>(blob_ + record.offset, record.compressed_size),
               record.size};
}

bool decompress_into(const Asset& asset, std::span<std::uint8_t> out) noexcept {
  if (out.size() != asset.size) return false;
  std::size_t written = out.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      asset.compressed.size(), asset.compressed.data(), &written, out.data());
  // A valid stream shorter than asset.size also decodes successfully, so the written length is
  // checked too.
  return result == BROTLI_DECODER_RESULT_SUCCESS && written == asset.size;
}

}  // namespace tuvo::assets
