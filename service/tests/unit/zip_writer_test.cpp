// The ZIP writer: what it writes, libzip reads back entry by entry.
#include <gtest/gtest.h>
#include <zip.h>

#include "files/zip_writer.hpp"

namespace tuvo::files {
namespace {

TEST(ZipWriter, WritesEntriesThatReadBack) {
  // One entry that compresses well, one with a folder and non-ASCII characters in its path, and
  // one with no content.
  const std::vector<ZipEntry> entries = {
      {"Plan.md", "# Plan\n" + std::string(10000, 'x')},
      {"Work/Ideas – ünïcode.md", "ideas"},
      {"Empty.md", ""},
  };
  const auto bytes = write_zip(entries);
  ASSERT_GT(bytes.size(), 22u);
  // The first entry alone holds over 10,000 bytes, so stored uncompressed it could not fit.
  EXPECT_LT(bytes.size(), 3000u) << "entries are deflated";

  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with `bytes`, which must therefore live until the archive is closed.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  ASSERT_NE(source, nullptr);
  // ZIP_CHECKCONS asks libzip for stricter consistency checks. Once opened, the archive owns the
  // source, so it is not freed separately.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  ASSERT_NE(archive, nullptr) << zip_error_strerror(&error);
  ASSERT_EQ(zip_get_num_entries(archive, 0), 3);
  for (const auto& entry : entries) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat(archive, entry.path.c_str(), 0, &st), 0) << entry.path;
    std::string data(st.size, '\0');
    zip_file_t* file = zip_fopen(archive, entry.path.c_str(), 0);
    ASSERT_NE(file, nullptr);
    // For the empty entry the size is 0 and so is the expected result of the read.
    EXPECT_EQ(zip_fread(file, data.data(), data.size()), static_cast<zip_int64_t>(data.size()));
    zip_fclose(file);
    EXPECT_EQ(data, entry.data) << entry.path;
  }
  zip_close(archive);
}

TEST(ZipWriter, AnEmptyArchiveIsStillAnArchive) {
  const auto bytes = write_zip({});
  // An archive without entries is just the end-of-central-directory record: 22 bytes, starting
  // with the signature checked below.
  ASSERT_EQ(bytes.size(), 22u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x05\x06", 4));
}

}  // namespace
}  // namespace tuvo::files
