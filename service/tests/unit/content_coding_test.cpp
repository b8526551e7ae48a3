// Which coding a client gets, and which answers are coded at all.
#include "http/content_coding.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/coded_bodies.hpp"

namespace tuvo::http {
namespace {

using test::gunzip;
using test::unbrotli;

// The highest weight wins and Brotli wins a tie, so "br;q=0.5, gzip;q=0.8" gives gzip. A weight of
// 0 refuses a coding, and "*" speaks for codings not named: "gzip;q=0, *" still leaves Brotli. No
// acceptable coding gives nullopt, and so does an empty header.
TEST(ContentCoding, TheClientsAcceptEncodingPicksTheCoding) {
  const struct {
    const char* header;
    std::optional<Coding> expected;
  } cases[] = {
      {"", std::nullopt},
      {"identity", std::nullopt},
      {"gzip", Coding::Gzip},
      {"deflate, gzip", Coding::Gzip},
      {"gzip, deflate, br", Coding::Brotli},  // what libcurl and browsers send
      {"BR", Coding::Brotli},
      {"br;q=0, gzip", Coding::Gzip},
      {"br;q=0.5, gzip;q=0.8", Coding::Gzip},
      {"gzip;q=0, br;q=0", std::nullopt},
      {"*", Coding::Brotli},
      {"*;q=0", std::nullopt},
      {"gzip;q=0, *", Coding::Brotli},
      {"br;q=nonsense, gzip", Coding::Gzip},
      {" br ; q=1 , gzip", Coding::Brotli},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(preferred_coding(c.header), c.expected) << '"' << c.header << '"';
  }
}

// A null argument leaves the header out altogether, which is a different request from one with an
// empty value.
Request asking(const char* accept_encoding) {
  Request r;
  r.method = Method::Get;
  r.path = "/api/tasks/tree";
  if (accept_encoding) r.headers.add("Accept-Encoding", accept_encoding);
  return r;
}

// Repeats a 42-byte element until the body is close to the wanted size; the final empty object
// takes up the trailing comma, so the JSON stays valid. Asking for 200 gives 172 bytes, asking for
// 20000 gives 19996.
Response json_answer(std::size_t size) {
  std::string body = "[";
  while (body.size() + 40 < size) body += R"({"id":"a-task","title":"Write the brief"},)";
  body += "{}]";
  return Response::text(200, "application/json", body);
}

TEST(ContentCoding, LargeJsonIsCodedAndDecodesToTheSameBytes) {
  for (const auto* header : {"br", "gzip"}) {
    auto response = json_answer(20000);
    // Copied first, because encode_response replaces the body in place.
    const auto plain = response.body;
    encode_response(asking(header), response);
    ASSERT_EQ(response.headers.get("Content-Encoding").value_or(""), header);
    EXPECT_EQ(response.headers.get("Vary").value_or(""), "Accept-Encoding");
    EXPECT_LT(response.body.size(), plain.size() / 5);
    const auto decoded =
        std::string(header) == "br" ? unbrotli(response.body) : gunzip(response.body);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two bodies of 20 kB.
    EXPECT_TRUE(decoded == plain) << header << ": decoded " << decoded.size() << " bytes";
  }
}

TEST(ContentCoding, AnswersThatGoOutAsTheyAre) {
  // Each row has one reason to stay uncoded: the image and the zip are large and the client
  // accepts Brotli, so only their type can hold them back.
  const struct {
    const char* what;
    Response response;
    const char* accept;
  } cases[] = {
      {"no Accept-Encoding", json_answer(20000), nullptr},
      {"small", json_answer(200), "br"},
      {"an image", Response::text(200, "image/png", std::string(20000, 'x')), "br"},
      {"a zip", Response::text(200, "application/zip", std::string(20000, 'x')), "br"},
      {"no content", Response::no_content(), "br"},
  };
  for (const auto& c : cases) {
    auto response = c.response;
    const auto body = response.body;
    encode_response(asking(c.accept), response);
    EXPECT_FALSE(response.headers.has("Content-Encoding")) << c.what;
    EXPECT_EQ(response.body, body) << c.what;
  }
  auto coded = json_answer(20000);
  coded.headers.set("Content-Encoding", "gzip");
  const auto body = coded.body;
  // The body is large JSON and Brotli is accepted, so only the Content-Encoding already set
  // prevents a second coding.
  encode_response(asking("br"), coded);
  EXPECT_EQ(coded.body, body) << "an answer coded already";
}

}  // namespace
}  // namespace tuvo::http
