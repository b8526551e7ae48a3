// Lookup and decompression of the built-in interface assets: what every
// request on the local scheme costs before the web view sees a byte.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_table.hpp"
#include "interface_assets.hpp"
#include "scheme/asset_response.hpp"

namespace {

using tuvo::assets::Asset;
using tuvo::assets::AssetTable;

const AssetTable& table() {
  static const AssetTable interface = tuvo::assets::generated::interface_assets();
  return interface;
}

// The largest script module of the interface.
std::string largest_script() {
  std::string key;
  std::size_t size = 0;
  for (std::size_t i = 0; i < table().size(); ++i) {
    const Asset asset = table().at(i);
    if (asset.key.ends_with(".js") && asset.size > size) {
      key = std::string(asset.key);
      size = asset.size;
    }
  }
  return key;
}

void lookup(benchmark::State& state, const std::string& key) {
  for (auto _ : state) {
    auto found = table().find(key);
    benchmark::DoNotOptimize(found);
  }
}

// Lookup plus decompression into a buffer of the right size, as the scheme
// handler does for every request.
void lookup_and_decompress(benchmark::State& state, const std::string& key) {
  const auto probe = table().find(key);
  if (!probe) {
    state.SkipWithError(("no asset " + key).c_str());
    return;
  }
  for (auto _ : state) {
    const auto asset = table().find(key);
    std::vector<std::uint8_t> out(asset->size);
    const bool ok = tuvo::assets::decompress_into(*asset, out);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * probe->size));
  state.counters["bytes"] = static_cast<double>(probe->size);
  state.counters["compressed"] = static_cast<double>(probe->compressed.size());
}

// The whole answer to a request for an interface route: path decoding, the
// fallbacks to "/index.html", decompression and the MIME type.
void serve_route(benchmark::State& state) {
  for (auto _ : state) {
    auto response = tuvo::scheme::serve_asset(table(), "/lists/abc");
    benchmark::DoNotOptimize(response.body.data());
  }
}

void register_all() {
  const std::string script = largest_script();
  benchmark::RegisterBenchmark("lookup/index.html",
                               [](benchmark::State& s) { lookup(s, "/index.html"); });
  benchmark::RegisterBenchmark("lookup/largest_script",
                               [script](benchmark::State& s) { lookup(s, script); });
  benchmark::RegisterBenchmark("lookup/miss", [](benchmark::State& s) { lookup(s, "/lists/abc"); });
  benchmark::RegisterBenchmark("lookup_decompress/index.html", [](benchmark::State& s) {
    lookup_and_decompress(s, "/index.html");
  });
  benchmark::RegisterBenchmark("lookup_decompress/largest_script",
                               [script](benchmark::State& s) { lookup_and_decompress(s, script); });
  benchmark::RegisterBenchmark("serve/route_fallback", serve_route);
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
