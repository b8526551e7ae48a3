// The rules for attached files: which bytes are which kind, the check of a declared type against
// the bytes, data URLs, stored names and how files are offered; the signed addresses; the
// content-addressed folder.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "domain/attachment_files.hpp"
#include "files/blob_folder.hpp"
#include "files/signed_links.hpp"
#include "util/crypto.hpp"

namespace tuvo {
namespace {

using domain::FileCheck;
using domain::FileKind;
namespace fs = std::filesystem;

const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "rest of a png";
const std::string kJpeg = "\xFF\xD8\xFF\xE0 jfif";
const std::string kGif = "GIF89a........";
// The explicit length keeps the NUL bytes, at which a C string would end. The format name WEBP
// follows at offset 8, after RIFF and a four-byte size.
const std::string kWebp = std::string("RIFF\x10\0\0\0", 8) + "WEBPVP8 ";
const std::string kPdf = "%PDF-1.7\n1 0 obj";
const std::string kZip = std::string("PK\x03\x04", 4) + "entries";
// An archive without entries is just its end record: 4 signature bytes and 18 more, 22 in all. It
// starts differently from kZip, so both signatures have to be known.
const std::string kEmptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');
// This family starts with a box size, so the kind is told by the brand after "ftyp", at offset 8;
// kHeic differs in that brand.
const std::string kAvif = std::string("\0\0\0\x1C", 4) + "ftypavif" + std::string(8, '\0');
const std::string kHeic = std::string("\0\0\0\x18", 4) + "ftypheic" + std::string(8, '\0');
// A byte order mark, an XML declaration, a comment and a doctype all stand before the root
// element, and recognition has to get past each of them.
const std::string kSvg =
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- drawn -->\n<!DOCTYPE svg>\n<svg xmlns=\"x\"/>";
const std::string kHtml = "<!doctype html><html><script>alert(1)</script></html>";

TEST(AttachmentKinds, BytesAreRecognisedByTheirFirstBytes) {
  // A PDF header may follow other bytes, but svg has to be the root element: a page with an svg
  // inside, or a tag whose name merely begins with svg, is not recognised. RIFF alone is not
  // enough either, as the WAVE row shows.
  const std::vector<std::pair<std::string, std::optional<FileKind>>> cases = {
      {kPng, FileKind::Png},
      {kJpeg, FileKind::Jpeg},
      {kGif, FileKind::Gif},
      {kWebp, FileKind::Webp},
      {kPdf, FileKind::Pdf},
      {"junk before the header %PDF-1.4", FileKind::Pdf},
      {kZip, FileKind::Zip},
      {kEmptyZip, FileKind::Zip},
      {kAvif, FileKind::Avif},
      {kHeic, FileKind::Heic},
      {kSvg, FileKind::Svg},
      {"  <svg>", FileKind::Svg},
      {std::string("II*\0", 4) + "tiff", FileKind::Tiff},
      {"BM" + std::string(30, '\0'), FileKind::Bmp},
      {kHtml, std::nullopt},
      {"<html><svg></svg></html>", std::nullopt},
      {"<svgfoo>", std::nullopt},
      {"plain text", std::nullopt},
      {"", std::nullopt},
      {std::string("RIFF\x10\0\0\0", 8) + "WAVE", std::nullopt},
  };
  for (const auto& [bytes, kind] : cases) {
    EXPECT_EQ(domain::sniff_file_kind(bytes), kind) << bytes;
  }
}

TEST(AttachmentKinds, TheDeclaredTypeIsCheckedAgainstTheBytes) {
  struct Case {
    std::string declared, url_type, name, bytes;
    FileCheck outcome;
    // The default lets refused rows leave the kind out; it is not compared for them.
    FileKind kind = FileKind::Png;
  };
  // NotAllowed means that neither the types nor the name claim a permitted kind, even when the
  // bytes are a good PNG. Mismatch means that a permitted kind is claimed but the bytes are
  // something else. The type from the data URL counts when the declared one is empty, as in the
  // WebP row.
  const std::vector<Case> cases = {
      {"image/png", "", "shot.png", kPng, FileCheck::Accepted, FileKind::Png},
      // An image sent under another image type is kept as what it is.
      {"image/png", "", "photo.png", kJpeg, FileCheck::Accepted, FileKind::Jpeg},
      {"IMAGE/GIF; charset=x", "", "", kGif, FileCheck::Accepted, FileKind::Gif},
      {"", "image/webp", "", kWebp, FileCheck::Accepted, FileKind::Webp},
      {"image/svg+xml", "", "logo.svg", kSvg, FileCheck::Accepted, FileKind::Svg},
      {"application/pdf", "", "a.pdf", kPdf, FileCheck::Accepted, FileKind::Pdf},
      // Archives and documents often come with an empty or generic type: the name decides.
      {"", "", "BACKUP.ZIP", kZip, FileCheck::Accepted, FileKind::Zip},
      {"application/octet-stream", "application/octet-stream", "r.Pdf", kPdf, FileCheck::Accepted,
       FileKind::Pdf},
      {"text/plain", "", "notes.zip", kZip, FileCheck::Accepted, FileKind::Zip},
      {"application/x-zip-compressed", "", "", kEmptyZip, FileCheck::Accepted, FileKind::Zip},
      // A page renamed to an image, or bytes of another kind than declared.
      {"image/png", "image/png", "evil.png", kHtml, FileCheck::Mismatch},
      {"image/svg+xml", "", "evil.svg", kHtml, FileCheck::Mismatch},
      {"application/pdf", "", "a.pdf", kZip, FileCheck::Mismatch},
      {"application/zip", "", "a.zip", kPng, FileCheck::Mismatch},
      {"image/png", "", "a.png", kPdf, FileCheck::Mismatch},
      // Kinds that may not be attached.
      {"text/html", "", "page.html", kHtml, FileCheck::NotAllowed},
      {"", "", "", kPng, FileCheck::NotAllowed},
      {"application/octet-stream", "", "tool.exe", "MZ", FileCheck::NotAllowed},
      {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "", "a.docx",
       kZip, FileCheck::NotAllowed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declared + " / " + c.name);
    const auto checked = domain::check_attachment_file(c.declared, c.url_type, c.name, c.bytes);
    EXPECT_EQ(checked.outcome, c.outcome);
    if (c.outcome == FileCheck::Accepted) {
      EXPECT_EQ(checked.kind, c.kind);
    }
  }
}

TEST(AttachmentKinds, DataUrlsAndBareBase64AreRead) {
  // "aGk=" is base64 for "hi". The type comes back in lower case and without its name parameter.
  auto url = domain::decode_data_url("data:image/PNG;name=a.png;base64,aGk=");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->mime_type, "image/png");
  EXPECT_EQ(url->bytes, "hi");
  // A data URL without a type is still readable; the type is then empty, not a default.
  url = domain::decode_data_url("data:;base64,aGk=");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->mime_type, "");
  url = domain::decode_data_url("aGk=");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->bytes, "hi");
  // In turn: no base64 marker, a marker with no comma after it, a character outside the alphabet,
  // and bare text that is not base64.
  for (const char* bad :
       {"data:image/png,hi", "data:image/png;base64", "data:;base64,a*b=", "not base64!"}) {
    EXPECT_FALSE(domain::decode_data_url(bad)) << bad;
  }
  // The size may exceed the real one, because padding is not taken off: the 12 characters after
  // the comma give 12 / 4 * 3 = 9, though they decode to the 8 bytes of "hello wo". Text without a
  // comma counts whole, so 400 characters give 300.
  EXPECT_EQ(domain::data_url_decoded_size("data:x;base64,aGVsbG8gd28="), 9u);
  EXPECT_EQ(domain::data_url_decoded_size(std::string(400, 'A')), 300u);
}

TEST(AttachmentKinds, StoredNamesAreCleanAndBounded) {
  EXPECT_EQ(domain::attachment_file_name("Screenshot 1.png", FileKind::Png), "Screenshot 1.png");
  // Both kinds of slash separate folders, and just the last part is kept.
  EXPECT_EQ(domain::attachment_file_name("../../etc/passwd.pdf", FileKind::Pdf), "passwd.pdf");
  EXPECT_EQ(domain::attachment_file_name("C:\\Users\\me\\r.zip", FileKind::Zip), "r.zip");
  EXPECT_EQ(domain::attachment_file_name("a\r\nb\t.png", FileKind::Png), "ab.png");
  // When nothing usable is left, the name comes from the kind. That covers an empty name, one of
  // dots and spaces, and one ending in a slash.
  EXPECT_EQ(domain::attachment_file_name("", FileKind::Png), "image.png");
  EXPECT_EQ(domain::attachment_file_name("  ..  ", FileKind::Pdf), "document.pdf");
  EXPECT_EQ(domain::attachment_file_name("dir/", FileKind::Zip), "archive.zip");
  // Cut at a character boundary: 150 two-byte characters are 300 bytes.
  std::string long_name;
  for (int i = 0; i < 150; ++i) long_name += "\xC3\xA9";
  const auto cut = domain::attachment_file_name(long_name, FileKind::Png);
  // The limit is counted in bytes: 100 whole two-byte characters fill the 200 exactly.
  EXPECT_EQ(cut.size(), 200u);
  // 0xC3 is the first byte of the pair, so ending on it would mean half a character. The cast is
  // needed because char may be signed, and the byte would then compare as negative.
  EXPECT_NE(static_cast<unsigned char>(cut.back()), 0xC3);
}

TEST(AttachmentKinds, FilesAreOfferedSafely) {
  // The name is given twice: a plain ASCII form with underscores for quotes and non-ASCII bytes,
  // and a percent-encoded UTF-8 form. An é is two bytes, so it becomes two underscores in the
  // first and %C3%A9 in the second. The kind decides between inline and attachment.
  EXPECT_EQ(domain::content_disposition(FileKind::Png, "plan \"v2\".png"),
            "inline; filename=\"plan _v2_.png\"; filename*=UTF-8''plan%20%22v2%22.png");
  EXPECT_EQ(domain::content_disposition(FileKind::Zip, "r\xC3\xA9sum\xC3\xA9.zip"),
            "attachment; filename=\"r__sum__.zip\"; filename*=UTF-8''r%C3%A9sum%C3%A9.zip");
  // A name can never end the header or add another one.
  const auto header = domain::content_disposition(FileKind::Pdf, "a\";\r\nX-Evil: 1.pdf");
  EXPECT_EQ(header.find('\r'), std::string::npos);
  EXPECT_EQ(header.find('\n'), std::string::npos);
  // The first quote followed by a semicolon must be the one that closes the filename. Left as it
  // is, the quote in the name would end the value right after the "a".
  EXPECT_EQ(header.find("\";"), header.find("\"; filename*"));
  // Everything but PDFs is sandboxed; nothing may load or run anything.
  for (auto kind : {FileKind::Svg, FileKind::Png, FileKind::Zip}) {
    EXPECT_NE(domain::served_file_policy(kind).find("sandbox"), std::string_view::npos);
  }
  for (auto kind : {FileKind::Svg, FileKind::Pdf}) {
    // Position 0 means that the policy opens with this directive. With no script-src to override
    // it, scripts fall under its 'none' as well.
    EXPECT_EQ(domain::served_file_policy(kind).find("default-src 'none'"), 0u);
    EXPECT_EQ(domain::served_file_policy(kind).find("script-src"), std::string_view::npos);
  }
}

class SignedLinksTest : public ::testing::Test {
 protected:
  // Each test gets its own links object with the same fixed key, so a token can be checked against
  // one made with another key.
  SignedLinksTest() : links(std::string(32, 'k')) { crypto_init(); }
  files::SignedLinks links;
};

TEST_F(SignedLinksTest, ATokenVerifiesForItsSubjectUntilItExpires) {
  const auto token = links.token("attachment a1 file u1", 1000);
  // The expiry second itself is already too late: 999 is valid and 1000 is expired.
  EXPECT_EQ(links.verify("attachment a1 file u1", token, 999), files::SignedLinks::Check::Valid);
  EXPECT_EQ(links.verify("attachment a1 file u1", token, 1000), files::SignedLinks::Check::Expired);
  EXPECT_EQ(links.verify("attachment a2 file u1", token, 999), files::SignedLinks::Check::Invalid);
  EXPECT_EQ(links.verify("attachment a1 file u2", token, 999), files::SignedLinks::Check::Invalid);
  // A later expiry with the old MAC, a changed MAC, or nothing readable.
  const auto mac = token.substr(token.find('.'));
  // Swaps the last character for one that is sure to differ: A becomes B, and anything else
  // becomes A.
  const auto flipped = token.substr(0, token.size() - 1) + (token.back() == 'A' ? 'B' : 'A');
  // The token is the expiry, a dot and the MAC, so "2000" + mac claims a later expiry under the
  // old MAC. All of these must answer Invalid, not Expired.
  for (const std::string& bad : {"2000" + mac, flipped, std::string("1000"), std::string(".x"),
                                 std::string("x.y"), std::string()}) {
    EXPECT_EQ(links.verify("attachment a1 file u1", bad, 999), files::SignedLinks::Check::Invalid)
        << bad;
  }
  // Another key does not verify it.
  const files::SignedLinks other(std::string(32, 'j'));
  EXPECT_EQ(other.verify("attachment a1 file u1", token, 999), files::SignedLinks::Check::Invalid);
}

TEST_F(SignedLinksTest, ExpiriesAreRoundedSoAddressesStayTheSameForAWhile) {
  const files::SignedLinks::Seconds week = 7 * 86400;
  const files::SignedLinks::Seconds now = 1'700'000'123;
  // now + week is 1,700,604,923, and the next multiple of 86,400 is 1,700,611,200, about 1.7 hours
  // later. Asking again an hour later still falls short of that boundary and so gives the same
  // expiry.
  const auto expiry = files::link_expiry(now, week);
  EXPECT_GE(expiry - now, week);
  EXPECT_LE(expiry - now, week + 86400);
  EXPECT_EQ(expiry % 86400, 0);
  EXPECT_EQ(files::link_expiry(now + 3600, week), expiry);
  // The rounding step shrinks with the lifetime: rounding up to whole days would give 86,400 here
  // instead of 1002.
  EXPECT_EQ(files::link_expiry(1000, 1), 1002);
}

TEST_F(SignedLinksTest, TheKeyIsMadeOnceAndKeptInItsFile) {
  const auto dir = fs::temp_directory_path() / ("tuvo-links-" + new_uuid());
  fs::create_directories(dir);
  // The first open makes the key file and the second reads it. Equal tokens show that the key is
  // the same, since a token depends on it.
  const auto token = files::SignedLinks::open(dir / "k.key").token("s", 50);
  EXPECT_EQ(files::SignedLinks::open(dir / "k.key").token("s", 50), token);
  EXPECT_EQ(fs::status(dir / "k.key").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The temporary stream closes at the end of this statement, so the five bytes are written before
  // open() reads them. A key file of the wrong length raises an error.
  std::ofstream(dir / "bad.key") << "short";
  EXPECT_THROW(files::SignedLinks::open(dir / "bad.key"), std::runtime_error);
  fs::remove_all(dir);
}

TEST(BlobFolder, TheSameBytesAreKeptOnceUnderTheirHash) {
  // This test does not use the fixture, so it has to make this call itself.
  crypto_init();
  const auto dir = fs::temp_directory_path() / ("tuvo-blobs-" + new_uuid());
  const files::BlobFolder blobs(dir);
  const auto key = blobs.put("hello");
  EXPECT_EQ(key, sha256_hex("hello"));
  EXPECT_EQ(blobs.put("hello"), key);
  EXPECT_EQ(blobs.read(key), "hello");
  EXPECT_TRUE(blobs.contains(key));
  // A cutoff an hour ahead takes in files written just now, so a count of 1 shows that the second
  // put added no entry.
  EXPECT_EQ(blobs.entries_before(fs::file_time_type::clock::now() + std::chrono::hours(1)).size(),
            1u);
  blobs.remove(key);
  EXPECT_FALSE(blobs.contains(key));
  EXPECT_FALSE(blobs.read(key));
  blobs.remove(key);  // already gone: no error
  // Keys never leave the folder.
  for (const char* bad : {"../../etc/passwd", "", "ABCDEF", "/etc/passwd"}) {
    // Besides paths and the empty text, a short upper-case hex string is no key either. read()
    // answers nothing for these, as it does for a missing blob.
    EXPECT_FALSE(files::BlobFolder::is_key(bad));
    EXPECT_FALSE(blobs.read(bad));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tuvo
