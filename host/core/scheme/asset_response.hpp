#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "assets/asset_table.hpp"

namespace tuvo::scheme {

// The asset a request path names: the decoded path itself, then with ".html"
// appended, then followed by "/index.html", then "/index.html", so every route
// of the single-page interface gets its document.
[[nodiscard]] std::optional<assets::Asset> resolve_asset(const assets::AssetTable& table,
                                                         std::string_view request_path);

// What the local scheme answers: 200 with the decompressed bytes and their
// MIME type; 404 when nothing matches (only if "/index.html" is missing);
// 500 when the stored bytes do not decompress.
struct AssetResponse {
  int status = 404;
  std::string_view key;
  std::string_view mime_type;
  std::vector<std::uint8_t> body;
};

[[nodiscard]] AssetResponse serve_asset(const assets::AssetTable& table,
                                        std::string_view request_path);

}  // namespace tuvo::scheme
