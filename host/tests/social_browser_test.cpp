// The real browser opener: `xdg-open` found on PATH, started with the address
// as its only argument, and a readable error when it is missing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "commands/social/browser.hpp"
#include "support/temp_dir.hpp"

namespace tuvo::commands::social {
namespace {

// Puts `dir` first on PATH for the life of the object.
class PathPrefix {
 public:
  // The old value is copied into saved_ before setenv runs, because the pointer from getenv may
  // not outlive that call. The old entries stay behind `dir`, so the script's own tools are still
  // found.
  explicit PathPrefix(const std::filesystem::path& dir) {
    const char* old = std::getenv("PATH");
    saved_ = old != nullptr ? old : "";
    ::setenv("PATH", (dir.string() + ":" + saved_).c_str(), 1);
  }
  ~PathPrefix() { ::setenv("PATH", saved_.c_str(), 1); }
  // Neither copied nor moved, since a second object would put PATH back a second time.
  PathPrefix(const PathPrefix&) = delete;
  PathPrefix& operator=(const PathPrefix&) = delete;
  PathPrefix(PathPrefix&&) = delete;
  PathPrefix& operator=(PathPrefix&&) = delete;

 private:
  std::string saved_;
};

TEST(BrowserOpener, StartsXdgOpenWithTheAddressAsItsOnlyArgument) {
  const testing::TempDir dir;
  const auto record = dir.path() / "opened.txt";
  const auto script = dir.path() / "xdg-open";
  {
    std::ofstream out(script);
    // Writes the argument count and the first argument to a side file, then renames it. The record
    // therefore appears only when complete, and the loop below cannot read half of it.
    out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".part'\n"
        << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
  }
  ::chmod(script.c_str(), 0700);
  // Declared after `dir`, so PATH is restored before the directory object is destroyed.
  const PathPrefix path(dir.path());
  const std::string address = "http://127.0.0.1:8787/desktop-auth?provider=google&port=5&state=ab";
  // No error only means that the opener was started. The script runs on its own, hence the wait
  // for its record.
  EXPECT_EQ(open_with_xdg_open(address), std::nullopt);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{30};
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
  std::ifstream in(record);
  // "1|" is the argument count. The address holds "&", at which a shell would split it if it were
  // passed on unquoted.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "1|" + address);
}

TEST(BrowserOpener, AMissingOpenerIsReportedInTheSystemsWords) {
  const testing::TempDir empty;
  const char* old = std::getenv("PATH");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("PATH", empty.path().c_str(), 1);
  // PATH holds only the empty directory during this call and is restored before the ASSERT, which
  // leaves the test at once when it fails.
  const auto failure = open_with_xdg_open("http://127.0.0.1/");
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(failure);
  EXPECT_EQ(*failure, "No such file or directory");
}

TEST(BrowserOpener, StatesAreLongRandomAndDifferent) {
  const auto a = random_state();
  const auto b = random_state();
  // 64 hex digits stand for 32 bytes.
  EXPECT_EQ(a.size(), 64U);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tuvo::commands::social
