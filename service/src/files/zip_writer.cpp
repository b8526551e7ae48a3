#include "files/zip_writer.hpp"

#include <memory>
#include <stdexcept>

#include <zip.h>

namespace tuvo::files {

namespace {

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

[[noreturn]] void fail(const char* what, zip_error_t* error) {
  std::string message = std::string("zip: ") + what;
  if (error) message.append(": ").append(zip_error_strerror(error));
  throw std::runtime_error(message);
}

}  // namespace

std::string write_zip(const std::vector<ZipEntry>& entries) {
  // libzip removes an archive left empty instead of writing it: an empty archive is its end
  // record alone.
  if (entries.empty()) return std::string("PK\x05\x06", 4) + std::string(18, '\0');
  zip_error_t error;
  zip_error_init(&error);
  // The archive is written into this buffer source, which outlives the archive (kept).
  Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) fail("buffer", &error);
  Archive archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) fail("open", &error);
  zip_source_keep(buffer.get());
  for (const auto& entry : entries) {
    // The entry's bytes stay in `entries` until the archive is closed below.
    zip_source_t* data = zip_source_buffer(archive.get(), entry.data.data(), entry.data.size(), 0);
    if (!data) fail("entry", zip_get_error(archive.get()));
    const auto index =
        zip_file_add(archive.get(), entry.path.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(data);
      fail("add", zip_get_error(archive.get()));
    }
    zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(archive.get()) != 0) fail("close", zip_get_error(archive.get()));
  archive.release();  // closed: zip_close freed it

  if (zip_source_open(buffer.get()) != 0) fail("read", zip_source_error(buffer.get()));
  std::string out;
  char chunk[65536];
  for (;;) {
    const auto n = zip_source_read(buffer.get(), chunk, sizeof chunk);
    if (n < 0) {
      zip_source_close(buffer.get());
      fail("read", zip_source_error(buffer.get()));
    }
    if (n == 0) break;
    out.append(chunk, static_cast<std::size_t>(n));
  }
  zip_source_close(buffer.get());
  return out;
}

}  // namespace tuvo::files
