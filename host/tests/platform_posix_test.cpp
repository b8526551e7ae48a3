// The POSIX pieces of the platform backends: starting a program detached,
// random bytes, and the private per-user data folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/posix/random_bytes.hpp"
#include "platform/posix/spawn_detached.hpp"
#include "platform/posix/xdg_data_dir.hpp"
#include "support/temp_dir.hpp"

namespace tuvo::platform::posix {
namespace {

// Puts `dir` first on PATH (or alone on it) for the life of the object.
class PathPrefix {
 public:
  // An unset PATH is saved as an empty string, so the destructor then leaves PATH set but empty.
  explicit PathPrefix(const std::filesystem::path& dir, bool alone = false) {
    const char* old = std::getenv("PATH");
    // The old value is copied before setenv runs, because the pointer from getenv need not outlive
    // a change to the environment.
    saved_ = old != nullptr ? old : "";
    ::setenv("PATH", (alone ? dir.string() : dir.string() + ":" + saved_).c_str(), 1);
  }
  ~PathPrefix() { ::setenv("PATH", saved_.c_str(), 1); }
  PathPrefix(const PathPrefix&) = delete;
  PathPrefix& operator=(const PathPrefix&) = delete;
  PathPrefix(PathPrefix&&) = delete;
  PathPrefix& operator=(PathPrefix&&) = delete;

 private:
  std::string saved_;
};

// Only the nine permission bits are kept, so a folder whose st_mode is 040700 gives 0700. If stat
// fails, the expectation records it and the zeroed struct makes the result 0.
unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777U;
}

TEST(SpawnDetached, StartsTheProgramOnPathWithTheAddressAsItsOnlyArgument) {
  const testing::TempDir dir;
  const auto record = dir.path() / "opened.txt";
  const auto script = dir.path() / "xdg-open";
  {
    // The inner block closes the stream, so the whole script is on disk and no longer open for
    // writing when it is started.
    std::ofstream out(script);
    // The script writes its argument count and first argument to a .part file and then renames it.
    // The polling loop below therefore cannot find the record half written.
    out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".part'\n"
        << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
  }
  ::chmod(script.c_str(), 0700);
  // The rest of PATH stays behind the folder, since the script itself needs to find mv.
  const PathPrefix path(dir.path());
  // The ampersands would cut the address apart if a shell ever read it unquoted, so getting it
  // back whole with a count of 1 also shows that it was passed as one plain argument.
  const std::string address = "http://127.0.0.1:8787/desktop-auth?provider=google&port=5&state=ab";
  EXPECT_EQ(spawn_detached("xdg-open", address), std::nullopt);
  // A detached program cannot be waited for, so the test polls for its record. If 30 seconds pass
  // without one, the read below gives an empty string and the comparison fails.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{30};
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
  std::ifstream in(record);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "1|" + address);
}

TEST(SpawnDetached, AMissingProgramIsReportedInTheSystemsWords) {
  const testing::TempDir empty;
  std::optional<std::string> failure;
  {
    // The empty folder is the whole PATH here, so an xdg-open installed on the machine cannot be
    // found. The block ends before the checks, which puts the old PATH back first.
    const PathPrefix path(empty.path(), true);
    failure = spawn_detached("xdg-open", "http://127.0.0.1/");
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(*failure, "No such file or directory");
}

TEST(RandomBytes, FillsBuffersLongerThanOneKernelCallAndNeverRepeats) {
  // At 256 bytes a call, 600 bytes need three calls (256 + 256 + 88), and the last 64 bytes
  // checked below lie wholly in the third.
  std::array<std::byte, 600> a{};
  std::array<std::byte, 600> b{};
  random_bytes(a);
  random_bytes(b);
  EXPECT_NE(a, b);
  // Past getentropy's 256 bytes per call the buffer is still filled: a zero
  // run of 64 bytes at the end would be a one-in-2^512 draw.
  EXPECT_FALSE(std::all_of(a.end() - 64, a.end(), [](std::byte x) { return x == std::byte{0}; }));
}

TEST(XdgDataDir, FollowsTheBaseDirectoryConvention) {
  struct Case {
    DataDirEnvironment env;
    std::string expected;
  } cases[] = {
      {{"/data", "/home/u"}, "/data/app.tuvo.desktop"},
      {{std::nullopt, "/home/u"}, "/home/u/.local/share/app.tuvo.desktop"},
      {{"relative/dir", "/home/u"}, "/home/u/.local/share/app.tuvo.desktop"},
      {{"", "/home/u"}, "/home/u/.local/share/app.tuvo.desktop"},
  };
  // An absolute data directory wins. A missing, relative or empty one gives way to .local/share
  // under the home folder.
  for (const auto& c : cases) {
    EXPECT_EQ(xdg_data_dir(c.env, "app.tuvo.desktop").string(), c.expected);
  }
  // No usable home: the temporary directory stands in.
  const auto fallback = xdg_data_dir({std::nullopt, std::nullopt}, "app.tuvo.desktop");
  // Only the parent is compared, so the name of the fallback folder itself is left open.
  EXPECT_EQ(fallback.parent_path(), std::filesystem::temp_directory_path());
}

TEST(PrivateDataDir, TheFolderAndTheParentsItMakesAreTheOwnersOnly) {
  const testing::TempDir dir;
  // Neither nested nor share exists yet, so the call has to make three levels, and each is checked
  // for 0700.
  const auto base = dir.path() / "nested" / "share";
  const auto folder = private_data_dir({base.string(), "/home/u"}, "app.tuvo.desktop");
  EXPECT_EQ(folder, base / "app.tuvo.desktop");
  EXPECT_EQ(mode_of(folder), 0700U);
  EXPECT_EQ(mode_of(base), 0700U);
  EXPECT_EQ(mode_of(base.parent_path()), 0700U);
}

TEST(PrivateDataDir, AnExistingFolderIsMadePrivateItsParentsAreLeftAlone) {
  const testing::TempDir dir;
  const auto folder = dir.path() / "app.tuvo.desktop";
  // The modes are set with chmod after creation because the umask would affect them otherwise.
  // 0711 differs from the 0700 given to the folder, so a parent changed along with it would show.
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), 0755);
  ::chmod(dir.path().c_str(), 0711);
  EXPECT_EQ(private_data_dir({dir.path().string(), std::nullopt}, "app.tuvo.desktop"), folder);
  EXPECT_EQ(mode_of(folder), 0700U);
  EXPECT_EQ(mode_of(dir.path()), 0711U);
}

}  // namespace
}  // namespace tuvo::platform::posix
