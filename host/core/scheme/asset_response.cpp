/*
 * Turns a request path into a finished response: the path is resolved to an asset through several
 * candidate names, and the asset is then decompressed and typed.
 */
#include "scheme/asset_response.hpp"

#include <string>

#include "scheme/mime_type.hpp"
#include "scheme/request_path.hpp"

namespace tuvo::scheme {

std::optional<assets::Asset> resolve_asset(const assets::AssetTable& table,
                                           std::string_view request_path) {
  const std::string path = asset_path_for(request_path);
  if (auto found = table.find(path)) return found;
  if (auto found = table.find(path + ".html")) return found;
  if (auto found = table.find(path + "/index.html")) return found;
  // A route such as "/settings" arrives here once "/settings", "/settings.html" and
  // "/settings/index.html" have all missed.
  return table.find("/index.html");
}

AssetResponse serve_asset(const assets::AssetTable& table, std::string_view request_path) {
  AssetResponse response;
  const auto asset = resolve_asset(table, request_path);
  if (!asset) return response;
  response.key = asset->key;
  // The buffer gets its full size first because decompress_into fills the storage it is given.
  response.body.resize(asset->size);
  if (!assets::decompress_into(*asset, response.body)) {
    response.status = 500;
    response.body.clear();
    return response;
  }
  response.status = 200;
  response.mime_type = mime_type_for(asset->key, response.body);
  return response;
}

}  // namespace tuvo::scheme
