/*
 * Chooses between brotli and gzip from the client's Accept-Encoding and compresses a whole body in
 * memory. The header is reduced to one q-value per coding, and both the choice and the plain
 * yes-or-no test read those values. encode_response ties it together: it first rules out answers
 * that must stay as they are, then negotiates, and replaces the body only if the coded form is
 * smaller.
 */
#include "http/content_coding.hpp"

#include <brotli/encode.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "util/text.hpp"

namespace tuvo::http {

namespace {

std::string_view trim_view(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The q-value of one list element's parameters ("q=0.5"); 1 when absent, 0 when malformed.
double quality(std::string_view params) {
  while (!params.empty()) {
    const auto semi = params.find(';');
    auto param = trim_view(params.substr(0, semi));
    params = semi == std::string_view::npos ? std::string_view{} : params.substr(semi + 1);
    // Other parameters are skipped; the first q found decides.
    if (param.size() < 2 || (param[0] != 'q' && param[0] != 'Q') || param[1] != '=') continue;
    const auto value = std::string(trim_view(param.substr(2)));
    // The longest q-value with three decimals, such as "0.125", has five characters.
    if (value.empty() || value.size() > 5) return 0;
    char* end = nullptr;
    const double q = std::strtod(value.c_str(), &end);
    if (end != value.c_str() + value.size() || q < 0 || q > 1) return 0;
    return q;
  }
  return 1;
}

// `lower` is already in lower case.
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
  // Comparing lengths first avoids making a lower-case copy of text that cannot match.
  return text.size() == lower.size() && to_lower_ascii(text) == lower;
}

std::string brotli(std::string_view data) {
  // Sized for the worst case. The encoder takes size as the room available and sets it to the
  // bytes written, to which the string is then cut.
  std::string out(BrotliEncoderMaxCompressedSize(data.size()), '\0');
  std::size_t size = out.size();
  // Quality 1: a 512 kB task tree becomes 21 kB in a quarter of a millisecond, so coding costs
  // about what sending the plain answer costs even on loopback (higher levels shrink it little
  // more, at several times the time).
  if (BrotliEncoderCompress(1, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, data.size(),
                            reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                            reinterpret_cast<std::uint8_t*>(out.data())) != BROTLI_TRUE) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string gzip(std::string_view data) {
  z_stream z{};
  // 15 + 16: a gzip wrapper rather than zlib's own.
  // Level 1 for the same reason: deflate's higher levels cost far more than they save on JSON.
  if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip compression failed");
  }
  // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
  // complete the stream; any result but Z_STREAM_END is a failure.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  // zlib declares its input pointer non-const but only reads through it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  const auto written = out.size() - z.avail_out;
  // Runs before the result is checked, so zlib's state is released on the failure path too.
  deflateEnd(&z);
  if (result != Z_STREAM_END) throw std::runtime_error("gzip compression failed");
  out.resize(written);
  return out;
}

}  // namespace

namespace {

struct Qualities {
  // -1 means the header did not name the coding, which differs from 0, an explicit refusal.
  double br = -1, gzip = -1;
};

// If a coding is listed twice, the later element wins. "*" is kept apart until the end, so its
// position in the list does not matter.
Qualities qualities(std::string_view accept_encoding) {
  double br = -1, gz = -1, any = -1;
  while (!accept_encoding.empty()) {
    const auto comma = accept_encoding.find(',');
    const auto element = accept_encoding.substr(0, comma);
    accept_encoding =
        comma == std::string_view::npos ? std::string_view{} : accept_encoding.substr(comma + 1);
    const auto semi = element.find(';');
    const auto token = trim_view(element.substr(0, semi));
    const double q =
        quality(semi == std::string_view::npos ? std::string_view{} : element.substr(semi + 1));
    if (equals_ignoring_case(token, "br")) br = q;
    if (equals_ignoring_case(token, "gzip") || equals_ignoring_case(token, "x-gzip")) gz = q;
    if (token == "*") any = q;
  }
  // "gzip;q=0.8, *;q=0.5" gives br 0.5 and gzip 0.8; "br;q=0, *" keeps br at 0 because the
  // wildcard fills in only what was not named.
  return {br < 0 ? any : br, gz < 0 ? any : gz};
}

}  // namespace

std::optional<Coding> preferred_coding(std::string_view accept_encoding) {
  const auto q = qualities(accept_encoding);
  // A tie goes to brotli: "gzip, br" rates both 1. "br;q=0.5, gzip" falls through to gzip.
  if (q.br > 0 && q.br >= q.gzip) return Coding::Brotli;
  if (q.gzip > 0) return Coding::Gzip;
  return std::nullopt;
}

bool accepts(std::string_view accept_encoding, Coding coding) {
  const auto q = qualities(accept_encoding);
  return (coding == Coding::Brotli ? q.br : q.gzip) > 0;
}

std::string_view coding_name(Coding coding) { return coding == Coding::Brotli ? "br" : "gzip"; }

bool compressible_type(std::string_view content_type) {
  // Parameters are cut off first, so "Text/HTML; charset=utf-8" is compared as "text/html".
  const auto type = to_lower_ascii(trim_view(content_type.substr(0, content_type.find(';'))));
  return type.starts_with("text/") || type == "application/json" ||
         type == "application/javascript" || type == "application/manifest+json" ||
         type == "application/xml" || type == "image/svg+xml" || type.ends_with("+json");
}

std::string compress(Coding coding, std::string_view data) {
  return coding == Coding::Brotli ? brotli(data) : gzip(data);
}

void encode_response(const Request& request, Response& response) {
  // A streamed answer has no finished body to compress, and 204 and 304 carry none.
  if (response.stream || response.status == 204 || response.status == 304) return;
  if (response.headers.has("Content-Encoding")) return;
  const auto type = response.headers.get("Content-Type");
  if (!type || !compressible_type(*type)) return;
  // Set before the size and acceptance checks so that plain answers carry it too; otherwise a
  // shared cache could hand a stored answer to a client with a different Accept-Encoding.
  response.headers.set("Vary", "Accept-Encoding");
  if (response.body.size() < kCompressAbove) return;
  const auto accepted = request.header("accept-encoding");
  const auto coding = accepted ? preferred_coding(*accepted) : std::nullopt;
  if (!coding) return;
  auto coded = compress(*coding, response.body);
  // Coding that saves nothing is thrown away, and the plain body goes out without
  // Content-Encoding.
  if (coded.size() >= response.body.size()) return;
  response.body = std::move(coded);
  response.headers.set("Content-Encoding", std::string(coding_name(*coding)));
}

}  // namespace tuvo::http
