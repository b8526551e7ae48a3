// Serving the built interface: files, the single-page fallback, caching, and no way out of the
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, because an ofstream does not create them. The temporary stream
// closes at the end of its statement, so the bytes are on disk on return, with no newline added.
void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// A small interface folder, and a secret beside it that must never be served.
struct WebFolder {
  WebFolder() {
    // The process id keeps test runs at the same time apart, and the counter keeps folders within
    // one process apart.
    root = fs::temp_directory_path() /
           ("tuvo-web-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    write(root / "dist/index.html", "<!doctype html><title>Tuvo</title>");
    write(root / "dist/assets/index-abc123.js", "console.log(1)");
    write(root / "dist/assets/index-abc123.css", "body{}");
    // Coded copies the build writes beside a bundle (their bytes tell which one was served).
    write(root / "dist/assets/big-abc123.js", "console.log('plain')");
    write(root / "dist/assets/big-abc123.js.br", "brotli copy");
    write(root / "dist/assets/big-abc123.js.gz", "gzip copy");
    write(root / "dist/version.json", "{\"version\":\"1.0.8\"}");
    write(root / "dist/brand/logo.png", "\x89PNG");
    write(root / "dist/.env", "SECRET=1");
    write(root / "secret.txt", "TOP SECRET");
    // The link sits inside the served folder while its target lies one level above, so a check of
    // the path's text alone would let it through.
    fs::create_symlink(root / "secret.txt", root / "dist/link.txt");
  }
  // Removes the link itself without following it.
  ~WebFolder() { fs::remove_all(root); }
  fs::path root;
  static inline int counter = 0;
};

// Members are built in the order declared and destroyed in reverse: the folder must exist before
// the server is given its path, and it outlives both server and client.
class WebTest : public ::testing::Test {
 protected:
  WebTest() : server(with_args({"--web", (web.root / "dist").string()})) {}
  HttpResult get(const std::string& path) { return client.request("GET", path, std::nullopt); }
  WebFolder web;
  TestServer server;
  HttpClient client{server.origin()};
};

TEST_F(WebTest, ServesIndexAtTheRoot) {
  auto r = get("/");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "<!doctype html><title>Tuvo</title>");
  EXPECT_EQ(r.header("content-type"), "text/html; charset=utf-8");
  EXPECT_EQ(r.header("cache-control"), "no-cache");
}

struct FallbackCase {
  const char* name;
  const char* path;
};

class SinglePageFallback : public WebTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(SinglePageFallback, AnswersIndex) {
  auto r = get(GetParam().path);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "<!doctype html><title>Tuvo</title>");
  EXPECT_EQ(r.header("cache-control"), "no-cache");
}

// The last two cases name entries that do exist in the folder. They get the page with status 200,
// just as an unknown route does. Each name becomes part of a test's name, so it must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, SinglePageFallback,
    ::testing::Values(FallbackCase{"DesktopAuth", "/desktop-auth?provider=google&port=5123"},
                      FallbackCase{"Settings", "/settings"},
                      FallbackCase{"ResetPassword", "/reset-password?token=abc"},
                      FallbackCase{"VerifyEmail", "/verify-email?token=abc"},
                      FallbackCase{"NestedRoute", "/list/123/board"},
                      FallbackCase{"HiddenFile", "/.env"},
                      FallbackCase{"LinkOutside", "/link.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// 31536000 seconds is 365 × 24 × 60 × 60. So long a life suits names that carry a hash, since
// changed content comes under a new name.
TEST_F(WebTest, HashedAssetsAreCachedForAYear) {
  auto js = get("/assets/index-abc123.js");
  EXPECT_EQ(js.status, 200);
  EXPECT_EQ(js.body, "console.log(1)");
  EXPECT_EQ(js.header("content-type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(js.header("cache-control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(get("/assets/index-abc123.css").header("content-type"), "text/css; charset=utf-8");
}

// These names stay the same from build to build, so no-cache lets a browser keep a copy but makes
// it ask before using it.
TEST_F(WebTest, OtherFilesAreRevalidated) {
  auto r = get("/version.json");
  EXPECT_EQ(r.header("content-type"), "application/json");
  EXPECT_EQ(r.header("cache-control"), "no-cache");
  EXPECT_EQ(get("/brand/logo.png").header("content-type"), "image/png");
}

// With the fallback here, a page asking for a bundle that is gone would receive HTML as its
// script.
TEST_F(WebTest, AMissingAssetIs404NotThePage) {
  auto r = get("/assets/index-gone.js");
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.error_code(), "NOT_FOUND");
}

TEST_F(WebTest, UnknownApiPathsDoNotFallBackToThePage) {
  EXPECT_EQ(get("/api/no-such-thing").status, 404);
  EXPECT_EQ(get("/api/no-such-thing").error_code(), "NOT_FOUND");
}

struct Escape {
  const char* name;
  const char* path;
};

class PathTraversal : public WebTest, public ::testing::WithParamInterface<Escape> {};

// The status is left open, since a refusal may take several forms; what counts is that neither
// secret's text appears in the body.
TEST_P(PathTraversal, NeverLeavesTheFolder) {
  // curl would normalise "..", so the raw path is sent as given.
  auto r = client.request("GET", GetParam().path, std::nullopt, {});
  EXPECT_EQ(r.body.find("TOP SECRET"), std::string::npos) << r.status;
  EXPECT_EQ(r.body.find("SECRET=1"), std::string::npos);
}

// Once decoded, "/assets%2f..%2f..%2fsecret.txt" is "/assets/../../secret.txt", which climbs from
// dist/assets to the secret beside dist. "%252e" becomes "%2e" after one decoding and a dot only
// after a second.
INSTANTIATE_TEST_SUITE_P(Paths, PathTraversal,
                         ::testing::Values(Escape{"EncodedDots", "/%2e%2e/secret.txt"},
                                           Escape{"EncodedSlash", "/assets%2f..%2f..%2fsecret.txt"},
                                           Escape{"AssetsEncoded", "/assets/..%2f..%2fsecret.txt"},
                                           Escape{"DoubleEncoded", "/%252e%252e/secret.txt"},
                                           Escape{"Backslash", "/..%5csecret.txt"},
                                           Escape{"NulByte", "/index.html%00/../../secret.txt"},
                                           Escape{"Symlink", "/link.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebTest, HeadAnswersWithoutABody) {
  auto r = client.request("HEAD", "/assets/index-abc123.js", std::nullopt);
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(r.body.empty());
  // The length a GET would have: "console.log(1)" is 14 bytes.
  EXPECT_EQ(r.header("content-length"), "14");
}

// A GET of the same path is answered with the page, so the refusal rests on the method.
TEST_F(WebTest, WritesToThePageAreRefused) {
  auto r = client.request("POST", "/settings", "{}", {"Content-Type: application/json"});
  EXPECT_EQ(r.status, 405);
  EXPECT_FALSE(r.error_message().empty());
}

}  // namespace
}  // namespace tuvo::test

namespace tuvo::test {
namespace {

// A null accept sends no Accept-Encoding at all. In "br;q=0, gzip" the zero weight refuses brotli,
// so merely finding "br" in the header must not select that copy. Vary is expected on the plain
// answer too, or a shared cache could hand one client's coding to another.
TEST_F(WebTest, ACodedCopyGoesToAClientThatTakesItAndNeverUnderItsOwnName) {
  const struct {
    const char* accept;
    const char* body;
    const char* coding;
  } cases[] = {
      {nullptr, "console.log('plain')", ""},
      {"gzip, deflate, br", "brotli copy", "br"},
      {"gzip", "gzip copy", "gzip"},
      {"br;q=0, gzip", "gzip copy", "gzip"},
      {"identity", "console.log('plain')", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> headers;
    if (c.accept) headers.push_back(std::string("Accept-Encoding: ") + c.accept);
    const auto r = client.request("GET", "/assets/big-abc123.js", std::nullopt, headers);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, c.body) << (c.accept ? c.accept : "(none)");
    EXPECT_EQ(r.header("content-encoding").value_or(""), c.coding);
    EXPECT_EQ(r.header("vary").value_or(""), "Accept-Encoding");
    EXPECT_EQ(r.header("content-type"), "text/javascript; charset=utf-8");
  }
  // Both files exist in the folder, yet asking for them directly finds nothing.
  EXPECT_EQ(get("/assets/big-abc123.js.br").status, 404);
  EXPECT_EQ(get("/assets/big-abc123.js.gz").status, 404);
}

}  // namespace
}  // namespace tuvo::test
