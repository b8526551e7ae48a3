/*
 * Each decoder unpacks a whole body in one call into a buffer of fixed size, then trims it to the
 * bytes written.
 */
#include "support/coded_bodies.hpp"

#include <brotli/decode.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>

namespace tuvo::test {

namespace {
// 8 × 2^20 is 8,388,608 bytes; a longer body does not fit and fails the test.
constexpr std::size_t kLargestDecoded = 8u << 20;
}

std::string unbrotli(const std::string& coded) {
  std::string out(kLargestDecoded, '\0');
  // Holds the room available going in and the decoded length coming out.
  std::size_t size = out.size();
  EXPECT_EQ(
      BrotliDecoderDecompress(coded.size(), reinterpret_cast<const std::uint8_t*>(coded.data()),
                              &size, reinterpret_cast<std::uint8_t*>(out.data())),
      BROTLI_DECODER_RESULT_SUCCESS);
  out.resize(size);
  return out;
}

std::string gunzip(const std::string& coded) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);  // 15 + 16: the gzip wrapper
  std::string out(kLargestDecoded, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(coded.data()));
  z.avail_in = static_cast<uInt>(coded.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  // avail_out is the room left unused.
  out.resize(out.size() - z.avail_out);
  inflateEnd(&z);
  return out;
}

}  // namespace tuvo::test
