// Coded answers over the real service: a large read comes back coded when the client asks, and
// decodes to exactly the bytes of the plain answer; a client that asks for nothing gets plain JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/coded_bodies.hpp"
#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

class CompressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    // Sixty tasks make the tree large enough to be worth coding; the test below requires more than
    // 10,000 bytes.
    for (int i = 0; i < 60; ++i) {
      ASSERT_EQ(alice.post("/tasks", {{"title", "Task number " + std::to_string(i)}}).status, 201);
    }
  }
  // Passes on just the given headers, so a test decides alone whether Accept-Encoding is sent.
  HttpResult tree(const std::vector<std::string>& headers) {
    return alice.request("GET", "/api/tasks/tree", std::nullopt, headers);
  }
  TestServer server;
  HttpClient alice{server.origin()};
};

TEST_F(CompressionTest, AReadDecodesToThePlainAnswerWhicheverCodingTheClientTakes) {
  const auto plain = tree({});
  ASSERT_EQ(plain.status, 200);
  EXPECT_FALSE(plain.header("content-encoding")) << "no Accept-Encoding, no coding";
  ASSERT_TRUE(plain.json.is_array());
  ASSERT_GT(plain.body.size(), 10000u);

  for (const auto* coding : {"br", "gzip"}) {
    const auto coded = tree({std::string("Accept-Encoding: ") + coding});
    ASSERT_EQ(coded.status, 200);
    EXPECT_EQ(coded.header("content-encoding").value_or(""), coding);
    // Vary tells caches to keep the coded and plain answers apart.
    EXPECT_EQ(coded.header("vary").value_or(""), "Accept-Encoding");
    // The repetitive JSON must shrink to under a quarter, so a coding that hardly compresses fails
    // too.
    EXPECT_LT(coded.body.size(), plain.body.size() / 4) << coding;
    const auto decoded = std::string(coding) == "br" ? unbrotli(coded.body) : gunzip(coded.body);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both large bodies.
    EXPECT_TRUE(decoded == plain.body) << coding << ": the decoded answer differs";
  }
}

// Both requests offer brotli, so a missing Content-Encoding is the service's choice and not the
// client's. The 404 shows that errors follow the same path.
TEST_F(CompressionTest, SmallAnswersAndErrorsStayPlain) {
  const auto me = alice.request("GET", "/api/auth/me", std::nullopt, {"Accept-Encoding: br"});
  EXPECT_EQ(me.status, 200);
  EXPECT_FALSE(me.header("content-encoding"));
  EXPECT_TRUE(me.json.is_object());
  const auto missing =
      alice.request("GET", "/api/tasks/not-a-task", std::nullopt, {"Accept-Encoding: br"});
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.header("content-encoding"));
}

}  // namespace
}  // namespace tuvo::test
