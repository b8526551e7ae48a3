// Attachments: uploads (checked, limited, stored once by their bytes), the signed file addresses
// that work without a session, removal of files nothing refers to, and other accounts' ids.
#include <sodium.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Only the eight signature bytes are real PNG; the rest is filler. An upload that passes with
// these bytes has been judged by its start, not by decoding the picture.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "pretend pixels";
// The explicit length 8 matters: the literal holds NUL bytes, and without it the string would end
// after "RIFF\x10".
const std::string kWebp = std::string("RIFF\x10\0\0\0", 8) + "WEBPVP8 small";
// The space after \xE0 ends the hex escape. Written as "\xE0a", the letter would be read as
// another hex digit.
const std::string kJpeg = "\xFF\xD8\xFF\xE0 a photo";
const std::string kPdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj";
const std::string kZip = std::string("PK\x03\x04", 4) + "some entries";
// A real SVG that carries a script. It is accepted, so the headers it is served with have to keep
// the script from running.
const std::string kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>";
const std::string kHtml = "<!doctype html><html><body><script>alert(document.cookie)</script>";

std::string b64(std::string_view bytes) {
  // sodium_base64_encoded_len counts the closing NUL. The 22 bytes of kPng need 32 characters, so
  // the buffer is 33 long here and is cut to 32 below.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

// An empty type gives "data:;base64,...", which the ZIP case uses to send a file with no stated
// type.
std::string data_url(const std::string& type, std::string_view bytes) {
  return "data:" + type + ";base64," + b64(bytes);
}

// An empty name leaves the filename field out altogether, which is not the same request as sending
// an empty string.
json upload_body(const std::string& type, std::string_view bytes, const std::string& name) {
  json body = {{"mimeType", type}, {"dataBase64", data_url(type, bytes)}};
  if (!name.empty()) body["filename"] = name;
  return body;
}

// The path and query of a service-relative address ("/api/attachments/…?token=…").
std::string query_of(const std::string& url, const std::string& key) {
  // A dummy origin makes the relative address a whole URL for query_param. A missing key gives an
  // empty string, so the caller's comparison fails instead of this helper.
  return query_param("http://x" + url, key).value_or("");
}

// Stored files under DATA/attachments.
std::size_t stored_files(const TestServer& server) {
  std::size_t count = 0;
  // Walks subfolders too and skips the folders themselves. The iterator throws if the attachments
  // folder does not exist, so the folder must outlive its last file for a count of 0 to be read.
  for (const auto& entry : fs::recursive_directory_iterator(server.data_dir() / "attachments")) {
    if (entry.is_regular_file()) ++count;
  }
  return count;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own server and
// counts of stored files start from nothing.
class AttachmentsApi : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
    task = create_task(alice, {{"title", "With files"}, {"listId", inbox}})["id"];
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
  // upload the test therefore goes on with the error answer in hand.
  json attach(const std::string& task_id, const json& body) {
    auto r = alice.post("/tasks/" + task_id + "/attachments", body);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json;
  }

  // Must stay above the clients: members are built in order of declaration, and both clients ask
  // the running server for its origin.
  TestServer server;
  HttpClient alice{server.origin()};
  HttpClient nobody{server.origin()};  // no session, like the web view and the system browser
  std::string inbox;
  std::string task;
};

TEST_F(AttachmentsApi, AnUploadIsServedWithoutASessionWithItsPreviewAndSafeHeaders) {
  json body = upload_body("image/png", kPng, "Screen shot.png");
  body["thumbnailBase64"] = data_url("image/webp", kWebp);
  body["thumbMimeType"] = "image/webp";
  // The filler bytes hold no dimensions, so the 4000 and 1000 that come back below can only be the
  // numbers sent here.
  body["width"] = 4000;
  body["height"] = 1000;
  const auto a = attach(task, body);
  // Only the number of fields is compared, so an eighth field slipping into the answer fails the
  // test. The values are checked one by one below.
  const std::vector<std::string> keys = {"id",       "filename", "mimeType", "url",
                                         "thumbUrl", "width",    "height"};
  EXPECT_EQ(a.size(), keys.size()) << a.dump();
  EXPECT_EQ(a["filename"], "Screen shot.png");
  EXPECT_EQ(a["mimeType"], "image/png");
  EXPECT_EQ(a["width"], 4000);
  EXPECT_EQ(a["height"], 1000);
  const std::string url = a["url"];
  const std::string thumb = a["thumbUrl"];
  // rfind with position 0 can match only at the start, so this is a "starts with" test. The token
  // after it varies and is taken apart in a later test.
  EXPECT_EQ(url.rfind("/api/attachments/" + a["id"].get<std::string>() + "/file?token=", 0), 0u);
  EXPECT_NE(thumb, url);

  auto file = nobody.request("GET", url, std::nullopt);
  ASSERT_EQ(file.status, 200) << file.body;
  EXPECT_EQ(file.body, kPng);
  EXPECT_EQ(file.header("content-type"), "image/png");
  EXPECT_EQ(file.header("x-content-type-options"), "nosniff");
  // The file opens inline on the service's own origin, so the sandbox directive is what keeps
  // active content in it away from that origin.
  EXPECT_NE(file.header("content-security-policy").value_or("").find("sandbox"), std::string::npos);
  // The name is sent twice: quoted for older clients, and percent-encoded as UTF-8, where the
  // space becomes %20.
  EXPECT_EQ(file.header("content-disposition"),
            "inline; filename=\"Screen shot.png\"; filename*=UTF-8''Screen%20shot.png");
  EXPECT_NE(file.header("cache-control").value_or("").find("max-age="), std::string::npos);
  auto preview = nobody.request("GET", thumb, std::nullopt);
  EXPECT_EQ(preview.status, 200);
  EXPECT_EQ(preview.body, kWebp);
  EXPECT_EQ(preview.header("content-type"), "image/webp");
  // A cached copy is confirmed without the bytes.
  auto again = nobody.request("GET", url, std::nullopt,
                              {"If-None-Match: " + file.header("etag").value_or("")});
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());

  // The task counts it; the task's list shows it with the same (cache-friendly) addresses.
  EXPECT_EQ(alice.get("/tasks/" + task).json["attachmentCount"], 1);
  auto listed = alice.get("/tasks/" + task + "/attachments");
  ASSERT_EQ(listed.status, 200);
  ASSERT_EQ(listed.json.size(), 1u);
  // The token contains its expiry, so equal addresses mean the expiry did not move between the
  // upload and the listing. An address that changed on each listing would defeat the browser's
  // cache.
  EXPECT_EQ(listed.json[0]["url"], url);
  EXPECT_EQ(listed.json[0]["thumbUrl"], thumb);
}

TEST_F(AttachmentsApi, WithoutAUsablePreviewTheFullFileIsThePreview) {
  const auto plain = attach(task, upload_body("application/pdf", kPdf, "r.pdf"));
  EXPECT_EQ(plain["thumbUrl"], plain["url"]);
  EXPECT_TRUE(plain["width"].is_null());
  // A "preview" that is a page is left out rather than served.
  json body = upload_body("image/png", kPng, "a.png");
  // The preview is declared as WebP but holds HTML. The upload as a whole still succeeds; only the
  // preview is dropped, and thumbUrl falls back to the full file.
  body["thumbnailBase64"] = data_url("image/webp", kHtml);
  const auto a = attach(task, body);
  EXPECT_EQ(a["thumbUrl"], a["url"]);
  EXPECT_EQ(nobody.request("GET", a["thumbUrl"], std::nullopt).body, kPng);
}

TEST_F(AttachmentsApi, KindsAreJudgedByTheirBytes) {
  // One upload and its expected outcome. The status defaults to 201; for a refusal, code holds the
  // expected error and the served fields stay empty.
  struct Case {
    std::string type, name, bytes;
    std::string served;       // the type served; empty: refused
    std::string disposition;  // its first word
    int status = 201;
    std::string code;
  };
  // The rows set the stated type against the bytes. JPEG bytes called image/png are accepted and
  // served as image/jpeg, while HTML called image/png is a mismatch. HTML stated honestly as
  // text/html gets the other code, since that type is not allowed at all.
  const std::vector<Case> cases = {
      {"", "BACKUP.ZIP", kZip, "application/zip", "attachment", 201, ""},
      {"application/octet-stream", "report.pdf", kPdf, "application/pdf", "inline", 201, ""},
      {"image/png", "photo.png", kJpeg, "image/jpeg", "inline", 201, ""},
      {"image/svg+xml", "logo.svg", kSvg, "image/svg+xml", "inline", 201, ""},
      {"image/png", "page.png", kHtml, "", "", 415, "FILE_TYPE_MISMATCH"},
      {"image/svg+xml", "page.svg", kHtml, "", "", 415, "FILE_TYPE_MISMATCH"},
      {"application/pdf", "a.pdf", kZip, "", "", 415, "FILE_TYPE_MISMATCH"},
      {"text/html", "page.html", kHtml, "", "", 415, "FILE_TYPE_NOT_ALLOWED"},
      {"application/x-msdownload", "setup.exe", "MZ\x90", "", "", 415, "FILE_TYPE_NOT_ALLOWED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " " + c.name);
    json body = {
        {"mimeType", c.type}, {"dataBase64", data_url(c.type, c.bytes)}, {"filename", c.name}};
    auto r = alice.post("/tasks/" + task + "/attachments", body);
    ASSERT_EQ(r.status, c.status) << r.body;
    // A refusal has no url to fetch, so the loop moves on once its error code is checked.
    if (c.status != 201) {
      EXPECT_EQ(r.error_code(), c.code);
      continue;
    }
    EXPECT_EQ(r.json["mimeType"], c.served);
    auto file = nobody.request("GET", r.json["url"], std::nullopt);
    EXPECT_EQ(file.body, c.bytes);
    EXPECT_EQ(file.header("content-type"), c.served);
    // The added ";" makes the expected word match in full, so "inline" would not pass for a longer
    // word that begins the same way.
    EXPECT_EQ(file.header("content-disposition").value_or("").rfind(c.disposition + ";", 0), 0u);
    EXPECT_NE(file.header("content-security-policy").value_or("").find("default-src 'none'"),
              std::string::npos);
  }
  // Nothing refused was kept.
  EXPECT_EQ(alice.get("/tasks/" + task + "/attachments").json.size(), 4u);
  // Four of the nine rows are accepted, and their bytes all differ, so nothing is shared and four
  // files are expected on disk.
  EXPECT_EQ(stored_files(server), 4u);
}

TEST_F(AttachmentsApi, BodiesThatAreNotFilesAreRefused) {
  // One fault per row: no data, characters outside base64, an empty payload, a number instead of
  // text, a negative width and a fractional height. The last two carry a good file, so only the
  // dimension can cause the refusal.
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"mimeType", "image/png"}}, "MISSING_FIELD"},
      {{{"mimeType", "image/png"}, {"dataBase64", "data:image/png;base64,***"}}, "INVALID_FIELD"},
      {{{"mimeType", "image/png"}, {"dataBase64", "data:image/png;base64,"}}, "INVALID_FIELD"},
      {{{"mimeType", "image/png"}, {"dataBase64", 5}}, "INVALID_FIELD"},
      {{{"mimeType", "image/png"}, {"dataBase64", data_url("image/png", kPng)}, {"width", -3}},
       "INVALID_FIELD"},
      {{{"mimeType", "image/png"}, {"dataBase64", data_url("image/png", kPng)}, {"height", 1.5}},
       "INVALID_FIELD"},
  };
  for (const auto& [body, code] : cases) {
    auto r = alice.post("/tasks/" + task + "/attachments", body);
    EXPECT_EQ(r.status, 400) << body.dump();
    EXPECT_EQ(r.error_code(), code) << r.body;
  }
  // Bare base64 (without the "data:" form) is a file too.
  auto bare = alice.post("/tasks/" + task + "/attachments",
                         {{"mimeType", "image/png"}, {"dataBase64", b64(kPng)}});
  EXPECT_EQ(bare.status, 201) << bare.body;
  // No filename was sent, so the answer carries one the server made up to suit the type.
  EXPECT_EQ(bare.json["filename"], "image.png");
}

TEST_F(AttachmentsApi, AChangedOrExpiredAddressGivesNothing) {
  const auto a = attach(task, upload_body("image/png", kPng, "a.png"));
  const auto b = attach(task, upload_body("application/pdf", kPdf, "b.pdf"));
  const std::string url = a["url"];
  const std::string id = a["id"];
  // A token reads "expiry.mac": the expiry in Unix seconds, a dot, then the signature. The cases
  // below swap one part and keep the other.
  const auto token = query_of(url, "token");
  const auto expiry = token.substr(0, token.find('.'));
  const auto mac = token.substr(token.find('.') + 1);
  // The last character becomes 'A', or 'B' if it already was 'A'. Always writing 'A' would leave
  // the token unchanged whenever the signature happened to end that way.
  const std::string flipped = mac.substr(0, mac.size() - 1) + (mac.back() == 'A' ? "B" : "A");

  // Adding 86400 asks for one more day under the old signature and fails, because the expiry is
  // itself signed. The last row has a wrong signature too, yet answers 403 and not 404, so a past
  // expiry is noticed before the signature is judged.
  const std::vector<std::pair<std::string, long>> cases = {
      {"/api/attachments/" + id + "/file", 404},
      {"/api/attachments/" + id + "/file?token=" + expiry + "." + flipped, 404},
      {"/api/attachments/" + id + "/file?token=" + std::to_string(std::stoll(expiry) + 86400) +
           "." + mac,
       404},
      // Another attachment's token, or the file's token for the preview.
      {"/api/attachments/" + b["id"].get<std::string>() + "/file?token=" + token, 404},
      {"/api/attachments/" + id + "/thumb?token=" + token, 404},
      {"/api/attachments/no-such-id/file?token=" + token, 404},
      {"/api/attachments/" + id + "/file?token=1000." + mac, 403},
  };
  for (const auto& [path, status] : cases) {
    auto r = nobody.request("GET", path, std::nullopt);
    EXPECT_EQ(r.status, status) << path;
    EXPECT_NE(r.body, kPng);
  }

  // A correctly signed address past its expiry: refused as expired.
  std::ifstream key_file(server.data_dir() / "attachment-links.key");
  std::string key_text;
  key_file >> key_text;
  std::array<unsigned char, 32> key{};
  std::size_t key_len = 0;
  // With no end pointer given, libsodium fails unless the whole text decodes, and it also fails if
  // the result exceeds 32 bytes. A key file in another format stops the test here.
  ASSERT_EQ(sodium_base642bin(key.data(), key.size(), key_text.data(), key_text.size(), nullptr,
                              &key_len, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING),
            0);
  const std::string user = alice.get("/auth/me").json["id"];
  const std::string past = "1700000000";
  // The signed text has five lines: a fixed word, the attachment id, "file", the owner's id and
  // the expiry. This is why a token fails for another attachment or for the preview. Any change to
  // the server's format must be repeated here.
  const std::string message = "attachment\n" + id + "\nfile\n" + user + "\n" + past;
  std::array<unsigned char, 32> signed_mac{};
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, key.data(), key_len);
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size());
  crypto_auth_hmacsha256_final(&state, signed_mac.data());
  // 64 is more than enough: 32 bytes make 43 characters without padding, plus the closing NUL. The
  // unused tail is cut off afterwards.
  std::string encoded(64, '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), signed_mac.data(), signed_mac.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  encoded.resize(std::char_traits<char>::length(encoded.c_str()));
  // The same way with the real expiry gives the real token, so the forged one is well made.
  const std::string real_message = "attachment\n" + id + "\nfile\n" + user + "\n" + expiry;
  // The state can be used again only because init starts it afresh; final has already closed the
  // first signature.
  crypto_auth_hmacsha256_init(&state, key.data(), key_len);
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(real_message.data()),
                                real_message.size());
  std::array<unsigned char, 32> real_mac{};
  crypto_auth_hmacsha256_final(&state, real_mac.data());
  std::string real(64, '\0');
  sodium_bin2base64(real.data(), real.size(), real_mac.data(), real_mac.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // Guards the check below: if the key or the message layout were wrong, the expired address would
  // be refused for its signature and would prove nothing about expiry.
  ASSERT_EQ(std::string(real.c_str()), mac);
  auto expired = nobody.request(
      "GET", "/api/attachments/" + id + "/file?token=" + past + "." + encoded, std::nullopt);
  EXPECT_EQ(expired.status, 403);
  EXPECT_EQ(expired.error_code(), "LINK_EXPIRED");
}

TEST_F(AttachmentsApi, TheSameBytesAreStoredOnceAndRemovedWithTheLastReference) {
  const auto other = create_task(alice, {{"title", "Other"}, {"listId", inbox}})["id"];
  const auto first = attach(task, upload_body("image/png", kPng, "a.png"));
  const auto second = attach(other, upload_body("image/png", kPng, "copy.png"));
  attach(other, upload_body("application/pdf", kPdf, "r.pdf"));
  // Three attachments but two different contents: both PNG uploads share one stored file although
  // their names differ.
  EXPECT_EQ(stored_files(server), 2u);

  ASSERT_EQ(alice.del("/attachments/" + first["id"].get<std::string>()).status, 200);
  EXPECT_EQ(stored_files(server), 2u);  // the copy still needs the bytes
  // The address belongs to the attachment, not to the bytes: it stops working although the same
  // file is still on disk for the copy.
  EXPECT_EQ(nobody.request("GET", first["url"], std::nullopt).status, 404);
  EXPECT_EQ(nobody.request("GET", second["url"], std::nullopt).body, kPng);
  EXPECT_EQ(alice.get("/tasks/" + task).json["attachmentCount"], 0);
  EXPECT_EQ(alice.del("/attachments/" + first["id"].get<std::string>()).status, 404);

  // Deleting the task removes its attachments and their files.
  ASSERT_EQ(alice.del("/tasks/" + other.get<std::string>()).status, 200);
  // This delete drops the last reference to the PNG and the only one to the PDF, so the count goes
  // from 2 to 0. The first task still exists but has no attachments left.
  EXPECT_EQ(stored_files(server), 0u);
  EXPECT_EQ(server.query("SELECT COUNT(*) FROM task_attachments")[0][0], "0");
  EXPECT_EQ(server.query("SELECT COUNT(*) FROM attachment_files")[0][0], "0");
}

TEST_F(AttachmentsApi, DeletingAListOrTheAccountRemovesTheFiles) {
  const auto work = create_list(alice, {{"name", "Work"}})["id"].get<std::string>();
  const auto in_work = create_task(alice, {{"title", "In work"}, {"listId", work}})["id"];
  // A subtask's id is accepted wherever a task id is, so attach works on it. Its file sits two
  // levels below the list, and the deletion has to reach that far.
  const auto sub =
      alice.post("/tasks/" + in_work.get<std::string>() + "/subtasks", {{"title", "Sub"}})
          .json["id"];
  attach(sub, upload_body("application/pdf", kPdf, "sub.pdf"));
  const auto kept = attach(task, upload_body("image/png", kPng, "a.png"));
  ASSERT_EQ(alice.del("/lists/" + work).status, 200);
  // The PDF under the Work list is gone; the PNG remains because its task is in the Inbox.
  EXPECT_EQ(stored_files(server), 1u);

  ASSERT_EQ(alice.post("/auth/delete-account", {{"password", "correct horse"}}).status, 200);
  EXPECT_EQ(stored_files(server), 0u);
  EXPECT_EQ(server.query("SELECT COUNT(*) FROM attachment_files")[0][0], "0");
  // The address was validly signed and had not expired, but it ends with the account.
  EXPECT_EQ(nobody.request("GET", kept["url"], std::nullopt).status, 404);
}

TEST_F(AttachmentsApi, AnotherAccountCanNeitherSeeNorChangeThem) {
  const auto a = attach(task, upload_body("image/png", kPng, "a.png"));
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  const std::string id = a["id"];
  // The braced list is built before the loop starts, so all three requests are sent, in this
  // order, before the first check. The answer is 404 and not 403, which does not reveal that the
  // ids exist.
  for (const auto& r :
       {bob.get("/tasks/" + task + "/attachments"),
        bob.post("/tasks/" + task + "/attachments", upload_body("image/png", kPng, "b.png")),
        bob.del("/attachments/" + id)}) {
    EXPECT_EQ(r.status, 404) << r.body;
  }
  // One attachment left shows that the foreign upload added nothing and the foreign delete removed
  // nothing.
  EXPECT_EQ(alice.get("/tasks/" + task + "/attachments").json.size(), 1u);
}

class AttachmentLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    task = create_task(alice, {{"title", "T"}, {"listId", list_id_named(alice, "Inbox")}})["id"];
  }
  // The limit is in bytes: 4096 is the "4 KB" of the message tested below.
  TestServer server{with_args({"--attachment-limit", "4096"})};
  HttpClient alice{server.origin()};
  std::string task;
};

TEST_F(AttachmentLimits, FilesAboveTheLimitAreRefusedWithTheLimitInTheMessage) {
  // Pads the PDF to exactly 4096 bytes, so the limit itself is still allowed. It applies to the
  // decoded file, as the base64 text sent is about a third longer.
  const std::string fits = kPdf + std::string(4096 - kPdf.size(), 'x');
  EXPECT_EQ(alice.post("/tasks/" + task + "/attachments", upload_body("application/pdf", fits, ""))
                .status,
            201);
  const std::string message = "This file is too large: attachments can be at most 4 KB.";
  // Just above the limit (the handler decodes it) and far above it (refused before it is read).
  for (const std::size_t size : {4097u, 200000u}) {
    const std::string big = kPdf + std::string(size - kPdf.size(), 'x');
    auto r = alice.post("/tasks/" + task + "/attachments", upload_body("application/pdf", big, ""));
    EXPECT_EQ(r.status, 413) << size;
    EXPECT_EQ(r.error_message(), message) << size;
  }
}

}  // namespace
}  // namespace tuvo::test
