// Sealed secrets: what is stored reveals nothing without the key, and only the key opens it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "util/crypto.hpp"
#include "util/secret_box.hpp"

namespace tuvo {
namespace {

namespace fs = std::filesystem;

// Every test works in a directory of its own with a random name, so it starts without key files
// and does not meet those of another run. The directory is removed afterwards together with the
// keys.
class SecretBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    crypto_init();
    dir = fs::temp_directory_path() / ("tuvo-secret-" + random_token(8));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SecretBoxTest, SealsAndOpensWithTheSameKeyOnly) {
  const auto box = SecretBox::from_key_file(dir / "secrets.key");
  const std::string url = "https://calendar.example.com/private-abc123/basic.ics";
  const auto sealed = box.seal(url);
  EXPECT_EQ(sealed.find("abc123"), std::string::npos);
  // A fresh nonce makes two seals of the same text differ, so sealed values can't be compared to
  // find equal secrets.
  EXPECT_NE(box.seal(url), sealed) << "each seal has its own nonce";
  EXPECT_EQ(box.open(sealed), url);

  const auto other = SecretBox::from_key_file(dir / "other.key");
  EXPECT_FALSE(other.open(sealed).has_value());
  std::string altered = sealed;
  // Changes one character to a different one whatever it was: an A becomes B and anything else
  // becomes A. open() must notice this and return no value instead of damaged text.
  altered[altered.size() - 3] = altered[altered.size() - 3] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(box.open(altered).has_value());
  EXPECT_FALSE(box.open("not sealed").has_value());
}

TEST_F(SecretBoxTest, TheKeyFileIsMadeOnceForTheOwnerOnly) {
  const auto path = dir / "secrets.key";
  const auto first = SecretBox::from_key_file(path);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask keeps only the permission bits, as st_mode also holds the file type.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The second call must read the existing file. A new key would make everything sealed earlier
  // unreadable and change every digest. Unlike a seal, a digest is the same each time for the same
  // text and key, so it can be used for comparison.
  const auto again = SecretBox::from_key_file(path);
  EXPECT_EQ(again.open(first.seal("x")), "x");
  EXPECT_EQ(first.digest("a"), again.digest("a"));
  EXPECT_NE(first.digest("a"), first.digest("b"));
}

}  // namespace
}  // namespace tuvo
