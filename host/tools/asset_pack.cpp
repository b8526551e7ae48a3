// Build-time generator of an asset table.
//
//   tuvo-asset-pack <source dir> <output dir> <table name>
//
// Reads every file under <source dir>, brotli-compresses it (quality 11) and
// writes into <output dir>:
//   <name>.bin     the compressed files, one after the other
//   <name>.gperf   the keys ("/index.html", ...) for gperf's perfect hash
//   <name>.cpp     the rows, the blob (assembled in with .incbin) and the
//                  function returning the table; it includes <name>.hash.inc,
//                  gperf's output for <name>.gperf
//   <name>.hpp     the declaration of that function
// Compressed files are kept in <output dir>/<name>.cache by content hash, so
// a rebuild only compresses what changed. Files are rewritten only when their
// contents change.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <brotli/encode.h>
#include <openssl/evp.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Entry {
  std::string key;  // "/assets/index-abc.js"
  fs::path source;
  Bytes compressed;
  std::uint64_t size = 0;
};

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool same_contents(const fs::path& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string existing((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return existing == text;
}

void write_if_changed(const fs::path& path, const std::string& text) {
  if (same_contents(path, text)) return;
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + temp.string());
  }
  fs::rename(temp, path);
}

std::string sha256_hex(const Bytes& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("sha-256 failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

Bytes brotli_compress(const Bytes& input) {
  Bytes out(BrotliEncoderMaxCompressedSize(input.size()) + 16);
  std::size_t out_size = out.size();
  if (BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                            input.size(), input.data(), &out_size, out.data()) != BROTLI_TRUE) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(out_size);
  return out;
}

// Compresses one file, reusing an earlier result for the same contents.
void pack(Entry& entry, const fs::path& cache_dir) {
  const Bytes input = read_file(entry.source);
  entry.size = input.size();
  const fs::path cached = cache_dir / (sha256_hex(input) + ".br");
  if (fs::exists(cached)) {
    entry.compressed = read_file(cached);
    return;
  }
  entry.compressed = brotli_compress(input);
  const std::string text(entry.compressed.begin(), entry.compressed.end());
  write_if_changed(cached, text);
}

// A C / gperf string literal for any bytes.
std::string quoted(const std::string& raw) {
  std::string out = "\"";
  for (const unsigned char c : raw) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c >= 0x20 && c < 0x7f && c != '?') {
      out.push_back(static_cast<char>(c));
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  out.push_back('"');
  return out;
}

std::vector<Entry> list_entries(const fs::path& root) {
  std::vector<Entry> entries;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    // The build's brotli and gzip copies are for the service's browsers; the table compresses
    // every asset itself.
    const auto ext = item.path().extension();
    if (ext == ".br" || ext == ".gz") continue;
    const std::string relative = fs::relative(item.path(), root).generic_string();
    std::string key = "/";  // appended, not "/" + relative: GCC 12 warns falsely on that
    key += relative;
    entries.push_back(Entry{std::move(key), item.path(), {}, 0});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

void pack_all(std::vector<Entry>& entries, const fs::path& cache_dir) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (std::size_t i = next++; i < entries.size() && !failed; i = next++) {
      try {
        pack(entries[i], cache_dir);
      } catch (...) {
        if (!failed.exchange(true)) failure = std::current_exception();
      }
    }
  };
  const unsigned count = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < count; ++i) workers.emplace_back(work);
  for (auto& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
}

std::string gperf_source(const std::string& name, const std::vector<Entry>& entries) {
  std::ostringstream out;
  out << "%language=C++\n"
      << "%define class-name TuvoAssetHash_" << name << "\n"
      << "%define lookup-function-name find_slot\n"
      << "%define hash-function-name slot_hash\n"
      << "%define slot-name key\n"
      << "%struct-type\n"
      << "%readonly-tables\n"
      << "%compare-lengths\n"
      << "%compare-strncmp\n"
      << "%enum\n"
      << "struct tuvo_asset_slot_" << name << " { const char* key; unsigned int index; };\n"
      << "%%\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out << quoted(entries[i].key) << ", " << i << "\n";
  }
  out << "%%\n";
  return out.str();
}

std::string table_source(const std::string& name, const std::vector<Entry>& entries,
                         const fs::path& blob_path) {
  std::ostringstream out;
  const std::string blob = "tuvo_asset_blob_" + name;
  out << "// Generated by tuvo-asset-pack. Do not edit.\n"
      << "#include \"" << name << ".hpp\"\n"
      << "#include <string.h>\n\n"
      << "__asm__(\".section .rodata." << blob << ",\\\"a\\\"\\n\"\n"
      << "        \".balign 16\\n\"\n"
      << "        \".globl " << blob << "\\n\"\n"
      << "        \".type " << blob << ", @object\\n\"\n"
      << "        \"" << blob << ":\\n\"\n"
      << "        \".incbin " << quoted(quoted(blob_path.string())).substr(1) << "\n"
      << "        \"\\n.byte 0\\n\"\n"
      << "        \".previous\\n\");\n"
      << "extern \"C\" const unsigned char " << blob << "[];\n\n"
      << "#include \"" << name << ".hash.inc\"\n\n"
      << "namespace {\n\n"
      << "constexpr tuvo::assets::AssetRecord kRecords[] = {\n";
  std::uint64_t offset = 0;
  for (const Entry& entry : entries) {
    out << "    {" << quoted(entry.key) << ", " << entry.key.size() << "u, " << offset << "u, "
        << entry.compressed.size() << "u, " << entry.size << "u},\n";
    offset += entry.compressed.size();
  }
  out << "};\n\n"
      << "const tuvo::assets::AssetRecord* lookup(const char* key, std::size_t length) {\n"
      << "  const auto* slot = TuvoAssetHash_" << name << "::find_slot(key, length);\n"
      << "  return slot == nullptr ? nullptr : &kRecords[slot->index];\n"
      << "}\n\n"
      << "}  // namespace\n\n"
      << "namespace tuvo::assets::generated {\n\n"
      << "AssetTable " << name << "() noexcept {\n"
      << "  return AssetTable(lookup, kRecords, " << blob << ");\n"
      << "}\n\n"
      << "}  // namespace tuvo::assets::generated\n";
  return out.str();
}

std::string header_source(const std::string& name) {
  std::ostringstream out;
  out << "// Generated by tuvo-asset-pack. Do not edit.\n"
      << "#pragma once\n\n"
      << "#include \"assets/asset_table.hpp\"\n\n"
      << "namespace tuvo::assets::generated {\n\n"
      << "AssetTable " << name << "() noexcept;\n\n"
      << "}  // namespace tuvo::assets::generated\n";
  return out.str();
}

bool valid_name(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

int run(const fs::path& source_dir, const fs::path& out_dir, const std::string& name) {
  if (!valid_name(name)) throw std::runtime_error("table name must be [a-z0-9_]+: " + name);
  if (!fs::is_directory(source_dir)) {
    throw std::runtime_error("no such directory: " + source_dir.string());
  }
  std::vector<Entry> entries = list_entries(source_dir);
  if (entries.empty()) throw std::runtime_error("no files under " + source_dir.string());

  const fs::path cache_dir = out_dir / (name + ".cache");
  fs::create_directories(cache_dir);
  pack_all(entries, cache_dir);

  std::string blob;
  for (const Entry& entry : entries) blob.append(entry.compressed.begin(), entry.compressed.end());
  if (blob.size() > UINT32_MAX) throw std::runtime_error("asset table larger than 4 GiB");

  const fs::path blob_path = fs::absolute(out_dir / (name + ".bin"));
  write_if_changed(blob_path, blob);
  write_if_changed(out_dir / (name + ".gperf"), gperf_source(name, entries));
  write_if_changed(out_dir / (name + ".hpp"), header_source(name));
  // The table source names the blob; touch it whenever the blob changes so
  // the object that embeds it is rebuilt.
  const fs::path table_path = out_dir / (name + ".cpp");
  const bool blob_newer =
      !fs::exists(table_path) || fs::last_write_time(blob_path) > fs::last_write_time(table_path);
  write_if_changed(table_path, table_source(name, entries, blob_path));
  if (blob_newer) fs::last_write_time(table_path, fs::file_time_type::clock::now());

  std::uint64_t original = 0;
  for (const Entry& entry : entries) original += entry.size;
  std::cout << "tuvo-asset-pack: " << name << ": " << entries.size() << " files, " << original
            << " bytes -> " << blob.size() << " bytes\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tuvo-asset-pack <source dir> <output dir> <table name>\n";
    return 2;
  }
  try {
    return run(argv[1], argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::cerr << "tuvo-asset-pack: " << e.what() << "\n";
    return 1;
  }
}
