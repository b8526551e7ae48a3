// The jar file: its line format, the loading rules and private, whole rewrites.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

#include "cookies/cookie_store.hpp"
#include "cookies/cookie_time.hpp"
#include "cookies/jar_file.hpp"
#include "support/temp_dir.hpp"

namespace tuvo::cookies {
namespace {

// Midnight UTC on 1 June 2026, fixed so that expiry times can be written out in full: Max-Age=3600
// gives 2026-06-01T01:00:00Z.
const Instant kNow = std::chrono::sys_days{std::chrono::year{2026} / 6 / 1};
// A cookie without a Path attribute takes the directory of this request's path, here /api/auth,
// and one without a Domain is tied to this host. The expected lines below depend on both.
const RequestUrl kSite{"https", "api.example.com", "/api/auth/login"};

// Runs a header through a fresh jar and returns the single cookie it then holds, so tests get
// cookies built by the real parser. The header must be one the jar accepts, since the result is
// read without a further check.
Cookie stored(const char* header) {
  CookieJar jar;
  EXPECT_TRUE(jar.store(kSite, header, kNow)) << header;
  std::optional<Cookie> out;
  jar.for_each([&](const Cookie& c) { out = c; });
  return *out;
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

unsigned mode_of(const std::filesystem::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits, leaving just the permissions to compare with values such as
  // 0600.
  return info.st_mode & 0777U;
}

TEST(JarLine, WritesEachCookieAsOneJsonObject) {
  // The flag after the path is true when the header named the path and false when it came from the
  // request. A Domain attribute loses its leading dot and its capitals and becomes a Suffix, while
  // its absence gives HostOnly. Attributes are written in a fixed order whatever the header's
  // order was: in the first case Path comes first in the header but after SameSite in the line.
  struct Case {
    const char* header;
    const char* line;
  } cases[] = {
      {"sid=abc; Path=/; HttpOnly; SameSite=Lax; Max-Age=3600",
       R"({"raw_cookie":"sid=abc; HttpOnly; SameSite=Lax; Path=/; Max-Age=3600",)"
       R"("path":["/",true],"domain":{"HostOnly":"api.example.com"},)"
       R"("expires":{"AtUtc":"2026-06-01T01:00:00Z"}})"},
      {"a=1; Expires=Mon, 14-Dec-2026 10:00:00 GMT; Domain=.Example.com; Secure",
       R"({"raw_cookie":"a=1; Secure; Domain=example.com; Expires=Mon, 14 Dec 2026 10:00:00 GMT",)"
       R"("path":["/api/auth",false],"domain":{"Suffix":"example.com"},)"
       R"("expires":{"AtUtc":"2026-12-14T10:00:00Z"}})"},
      // SameSite=None and Partitioned are written with Secure.
      {"n=1; SameSite=None; Max-Age=60",
       R"({"raw_cookie":"n=1; SameSite=None; Secure; Max-Age=60","path":["/api/auth",false],)"
       R"("domain":{"HostOnly":"api.example.com"},"expires":{"AtUtc":"2026-06-01T00:01:00Z"}})"},
      {"p=1; Partitioned; Max-Age=60; Path=/x",
       R"({"raw_cookie":"p=1; Partitioned; Secure; Path=/x; Max-Age=60","path":["/x",true],)"
       R"("domain":{"HostOnly":"api.example.com"},"expires":{"AtUtc":"2026-06-01T00:01:00Z"}})"},
      {"s=1", R"({"raw_cookie":"s=1","path":["/api/auth",false],)"
              R"("domain":{"HostOnly":"api.example.com"},"expires":"SessionEnd"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cookie_to_line(stored(c.header)), c.line) << c.header;
  }
}

TEST(JarLine, ReadsBackWhatItWrites) {
  const char* headers[] = {"sid=abc; Path=/; HttpOnly; SameSite=Lax; Max-Age=3600",
                           "a=1; Expires=Mon, 14-Dec-2026 10:00:00 GMT; Domain=example.com",
                           "s=1; SameSite=Strict", "name=Zo\xC3\xAB \xE2\x9C\x93; Max-Age=60"};
  for (const char* header : headers) {
    const Cookie original = stored(header);
    const auto line = cookie_to_line(original);
    const auto read = cookie_from_line(line);
    ASSERT_TRUE(read) << line;
    // Equal lines alone could hide a loss that happens the same way on each write, so the value,
    // expiry and domain are also compared with the original cookie.
    EXPECT_EQ(cookie_to_line(*read), line);
    EXPECT_EQ(read->value, original.value);
    EXPECT_EQ(read->expiry, original.expiry);
    EXPECT_EQ(read->domain, original.domain);
  }
}

// These two domain forms are plain strings, where HostOnly and Suffix are objects with one key.
TEST(JarLine, AcceptsTheOtherDomainFormsAndSessionEnd) {
  const auto not_present = cookie_from_line(
      R"({"raw_cookie":"a=1","path":["/",true],"domain":"NotPresent","expires":"SessionEnd"})");
  ASSERT_TRUE(not_present);
  EXPECT_EQ(not_present->domain.kind, DomainKind::NotPresent);
  // SessionEnd reads back as a cookie that is not persistent, which is the kind jar_text leaves
  // out.
  EXPECT_FALSE(not_present->persistent());
  const auto empty = cookie_from_line(
      R"({"raw_cookie":"a=1","path":["/",true],"domain":"Empty","expires":{"AtUtc":"2030-01-01T00:00:00Z"}})");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->domain.kind, DomainKind::Empty);
}

TEST(JarLine, RejectsMalformedLines) {
  // From the third line on, each entry breaks a complete line in one place: no expires, no equals
  // sign in the cookie, no path flag, a number for the flag, an unknown domain key or word, an
  // unknown expiry word, an unreadable date, and a missing closing brace. A reader that skipped
  // one of those checks would fail on a single entry.
  const char* lines[] = {
      "",
      "[]",
      R"({"raw_cookie":"a=1","path":["/",true],"domain":{"HostOnly":"h"}})",
      R"({"raw_cookie":"a1","path":["/",true],"domain":{"HostOnly":"h"},"expires":"SessionEnd"})",
      R"({"raw_cookie":"a=1","path":["/"],"domain":{"HostOnly":"h"},"expires":"SessionEnd"})",
      R"({"raw_cookie":"a=1","path":["/",1],"domain":{"HostOnly":"h"},"expires":"SessionEnd"})",
      R"({"raw_cookie":"a=1","path":["/",true],"domain":{"Exact":"h"},"expires":"SessionEnd"})",
      R"({"raw_cookie":"a=1","path":["/",true],"domain":"Other","expires":"SessionEnd"})",
      R"({"raw_cookie":"a=1","path":["/",true],"domain":{"HostOnly":"h"},"expires":"Never"})",
      R"({"raw_cookie":"a=1","path":["/",true],"domain":{"HostOnly":"h"},"expires":{"AtUtc":"soon"}})",
      R"({"raw_cookie":"a=1","path":["/",true],"domain":{"HostOnly":"h"},"expires":"SessionEnd")",
  };
  for (const char* line : lines) {
    EXPECT_FALSE(cookie_from_line(line)) << line;
  }
}

// The expiry years of these three lines are set around kNow in 2026: 2030 and 2031 are still live,
// 2020 is past.
const char* kLiveLine =
    R"({"raw_cookie":"a=1; Path=/","path":["/",true],"domain":{"HostOnly":"h"},"expires":{"AtUtc":"2030-01-01T00:00:00Z"}})";
const char* kOtherLiveLine =
    R"({"raw_cookie":"b=2; Path=/","path":["/",true],"domain":{"HostOnly":"h"},"expires":{"AtUtc":"2031-01-01T00:00:00Z"}})";
const char* kExpiredLine =
    R"({"raw_cookie":"old=1; Path=/","path":["/",true],"domain":{"HostOnly":"h"},"expires":{"AtUtc":"2020-01-01T00:00:00Z"}})";

TEST(JarText, LoadingRules) {
  struct Case {
    const char* name;
    std::string text;
    // No value and 0 differ: an empty file is a valid jar with no cookies, while a refused file
    // gives no jar at all.
    std::optional<std::size_t> cookies;  // nothing: the whole file is refused
  } cases[] = {
      {"empty file", "", 0},
      {"two lines", std::string(kLiveLine) + "\n" + kOtherLiveLine + "\n", 2},
      {"no final line feed", std::string(kLiveLine) + "\n" + kOtherLiveLine, 2},
      {"carriage returns", std::string(kLiveLine) + "\r\n" + kOtherLiveLine + "\r\n", 2},
      {"expired while closed", std::string(kLiveLine) + "\n" + kExpiredLine + "\n", 1},
      {"empty line between", std::string(kLiveLine) + "\n\n" + kOtherLiveLine + "\n", {}},
      {"only a line feed", "\n", {}},
      {"last line cut off",
       std::string(kLiveLine) + "\n" + std::string(kOtherLiveLine).substr(0, 40),
       {}},
      {"garbage", "not json\n", {}},
  };
  for (const auto& c : cases) {
    const auto jar = parse_jar_text(c.text, kNow);
    // Whether a jar came back is settled first, so the size is compared only when both sides have
    // a value. An expired line is well formed and is merely left out, so live plus expired gives
    // 1; a blank or broken line refuses the whole text, even with good lines around it.
    ASSERT_EQ(jar.has_value(), c.cookies.has_value()) << c.name;
    if (jar) {
      EXPECT_EQ(jar->size(), *c.cookies) << c.name;
    }
  }
}

TEST(JarText, WritesOnlyPersistentUnexpiredCookies) {
  CookieJar jar;
  const RequestUrl where{"http", "h", "/"};
  jar.store(where, "session=1", kNow);
  jar.store(where, "soon=1; Max-Age=10", kNow);
  jar.store(where, "later=1; Max-Age=1000", kNow);
  // The session cookie is in the jar but has no expiry, so it must not reach the text.
  EXPECT_EQ(jar_text(jar, kNow).find("session="), std::string::npos);
  // Ten seconds on is the exact moment when Max-Age=10 runs out, so this pins the boundary: a
  // cookie whose expiry equals the current time is already expired. The one with 1000 seconds
  // remains.
  const std::string later = jar_text(jar, kNow + std::chrono::seconds{10});
  EXPECT_EQ(later.find("soon="), std::string::npos);
  EXPECT_NE(later.find("later="), std::string::npos);
  // One line feed for one cookie shows that the last line is terminated too.
  EXPECT_EQ(std::count(later.begin(), later.end(), '\n'), 1);
}

TEST(JarFile, MissingBrokenAndValidFiles) {
  const testing::TempDir dir;
  const auto file = dir.path() / kJarFileName;
  EXPECT_EQ(load_jar_file(file, kNow).size(), 0U);  // missing
  write_file(file, std::string(kLiveLine) + "\n" + kOtherLiveLine + "\n");
  EXPECT_EQ(load_jar_file(file, kNow).size(), 2U);
  write_file(file, std::string(kLiveLine) + "\n" + std::string(kOtherLiveLine).substr(0, 30));
  // Where parse_jar_text gives no jar, load_jar_file gives an empty one, so a caller can go on
  // after a broken file. The intact first line is not rescued.
  EXPECT_EQ(load_jar_file(file, kNow).size(), 0U);
}

TEST(JarFile, CreatedPrivateAndKeptPrivate) {
  const testing::TempDir dir;
  const auto file = dir.path() / kJarFileName;
  auto store = CookieStore::open(file);

  const RequestUrl where{"http", "h", "/"};
  // Max-Age makes the cookie persistent; without it the save would have no line to write.
  store->store(where, {"a=1; Max-Age=3600"});
  store->save();
  EXPECT_EQ(mode_of(file), 0600U);
  ::chmod(file.c_str(), 0644);  // someone loosened it; the next save tightens it again
  // The second cookie gives the save something new to write, and the two lines counted below show
  // that the rewrite kept the first cookie as well.
  store->store(where, {"b=2; Max-Age=3600"});
  store->save();
  EXPECT_EQ(mode_of(file), 0600U);
  const std::string text = read_file(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  // No temporary files are left next to it.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(file.parent_path())) {
    ++entries;
  }
  // The folder is the test's own, so the jar must be its single entry; a leftover from writing
  // would raise the count.
  EXPECT_EQ(entries, 1U);
}

// Replacing a file by renaming a new one over it changes its inode, so an unchanged inode shows
// that no such replacement took place, which equal contents could not show.
ino_t inode_of(const std::filesystem::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0);
  return info.st_ino;
}

TEST(JarFile, AFileChangedByAnyoneElseIsOverwrittenByTheNextSave) {
  const testing::TempDir dir;
  const auto file = dir.path() / kJarFileName;
  auto store = CookieStore::open(file);
  store->store({"http", "h", "/"}, {"a=1; Path=/; Max-Age=3600"});
  store->save();
  const std::string saved = read_file(file);
  const auto inode = inode_of(file);
  store->save();  // nothing changed: the file already holds this jar
  EXPECT_EQ(inode_of(file), inode);

  write_file(file, "edited elsewhere\n");
  // The jar in memory wins: the foreign text is neither read nor merged. The save has to notice
  // the change in the file itself, because the cookies are the same as at the last save.
  store->save();
  EXPECT_EQ(read_file(file), saved);
  std::filesystem::remove(file);
  // A deleted file counts as changed too, so the save writes it again instead of relying on having
  // written it before.
  store->save();
  EXPECT_EQ(read_file(file), saved);
}

TEST(JarFile, SurvivesARestart) {
  const testing::TempDir dir;
  const auto file = dir.path() / kJarFileName;
  {
    auto store = CookieStore::open(file);
    // The request path /api gives tmp the default path "/", so it would match /api/me just as sid
    // does. Its absence from the header after reopening therefore shows that the session cookie
    // was never saved.
    store->store({"http", "h", "/api"}, {"sid=s1; Path=/; Max-Age=3600", "tmp=1"});
    store->save();
  }
  auto reopened = CookieStore::open(file);
  EXPECT_EQ(reopened->cookie_header({"http", "h", "/api/me"}), "sid=s1");
}

TEST(JarFile, AFailedWriteLeavesTheOldFile) {
  const testing::TempDir dir;
  // The parent folder does not exist, so the write cannot succeed. The failure is expected as a
  // false result, and the target must not appear afterwards.
  const auto file = dir.path() / "missing-dir" / kJarFileName;
  EXPECT_FALSE(write_jar_file(file, "x\n"));
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tuvo::cookies
