#pragma once
// Compressed answers: which coding a client accepts (Accept-Encoding), and compressing a text or
// JSON answer with it. Event streams, answers already coded, small answers and files that are
// compressed already (images, archives) go out as they are.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "http/request.hpp"
#include "http/response.hpp"

namespace tuvo::http {

enum class Coding { Brotli, Gzip };

// Answers smaller than this are not worth the coding's header and the time.
inline constexpr std::size_t kCompressAbove = 1024;

// The coding to use for a client that sent `accept_encoding`: brotli when acceptable, else gzip,
// else none. q-values are honoured ("br;q=0" refuses brotli); "*" stands for codings not named.
std::optional<Coding> preferred_coding(std::string_view accept_encoding);

// True when the client takes `coding` at all (a q-value above 0).
bool accepts(std::string_view accept_encoding, Coding coding);

// The token of a coding in Content-Encoding: "br" or "gzip".
std::string_view coding_name(Coding coding);

// True for a media type worth compressing: JSON, text, JavaScript, CSS, SVG, XML.
bool compressible_type(std::string_view content_type);

// Compresses `data` at the codings' fastest useful settings (brotli quality 1, gzip level 1).
std::string compress(Coding coding, std::string_view data);

// Compresses `response` in place when the request accepts a coding and the answer is worth it;
// adds `Vary: Accept-Encoding` to every answer whose body could have been coded.
void encode_response(const Request& request, Response& response);

}  // namespace tuvo::http
