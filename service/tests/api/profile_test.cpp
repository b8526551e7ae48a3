// The signed-in user's profile: name and bio, photo, password.
#include <gtest/gtest.h>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

// A tiny real JPEG (1 x 1).
const char* const kJpegDataUrl =
    "data:image/jpeg;base64,/9j/4AAQSkZJRgABAQAAAQABAAD/"
    "2wBDAAMCAgICAgMCAgIDAwMDBAYEBAQEBAgGBgUGCQgKCgkICQkKDA8MCgsOCwkJDRENDg8QEBEQCgwSExIQEw8QEBD/"
    "yQALCAABAAEBAREA/8wABgAQEAX/2gAIAQEAAD8A0s8g/9k=";

// Gives each test its own server with one signed-in user whose display name, bio and photo are not
// yet set. Several tests rely on that blank start.
class ProfileTest : public ::testing::Test {
 protected:
  // The registration reply is kept so that a later reply can be matched to the same account ID.
  void SetUp() override { user = client.register_user("ada@example.com"); }
  TestServer server;
  HttpClient client{server.origin()};
  nlohmann::json user;
};

TEST_F(ProfileTest, SavesTrimmedNameAndBio) {
  auto r =
      client.patch("/auth/me", {{"displayName", "  Ada Lovelace "}, {"bio", " Counts things. "}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["displayName"], "Ada Lovelace");
  EXPECT_EQ(r.json["bio"], "Counts things.");
  // A separate read, so the trimmed name is known to be stored and not just echoed in the reply.
  EXPECT_EQ(client.get("/auth/me").json["displayName"], "Ada Lovelace");
}

TEST_F(ProfileTest, BlankOrNullClearsAValue) {
  // Both fields are filled first; otherwise the nulls below would prove nothing. Three spaces trim
  // to an empty name, which is then reported as null.
  client.patch("/auth/me", {{"displayName", "Ada"}, {"bio", "Hi"}});
  auto r = client.patch("/auth/me", {{"displayName", "   "}, {"bio", nullptr}});
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.json["displayName"], nullptr);
  EXPECT_EQ(r.json["bio"], nullptr);
}

// Together with the test above this fixes the patch rule: null clears a field, while leaving it
// out keeps the stored value.
TEST_F(ProfileTest, AnAbsentFieldIsLeftAlone) {
  client.patch("/auth/me", {{"displayName", "Ada"}, {"bio", "Hi"}});
  auto r = client.patch("/auth/me", {{"bio", "Bye"}});
  EXPECT_EQ(r.json["displayName"], "Ada");
  EXPECT_EQ(r.json["bio"], "Bye");
}

// `body` is sent unchanged and `message` must match the reply word for word.
struct BadProfile {
  const char* name;
  nlohmann::json body;
  const char* message;
};

class ProfileRejects : public ProfileTest, public ::testing::WithParamInterface<BadProfile> {};

TEST_P(ProfileRejects, WithAClearMessage) {
  auto r = client.patch("/auth/me", GetParam().body);
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_EQ(r.error_message(), GetParam().message);
  // Two rows pair the valid name "Ada" with a bad bio, so a null name here shows that a patch is
  // applied completely or not at all.
  EXPECT_EQ(client.get("/auth/me").json["displayName"], nullptr);  // nothing was saved
}

// The long values are one past their limits: 81 against 80 for the name and 501 against 500 for
// the bio.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileRejects,
    ::testing::Values(BadProfile{"NameTooLong",
                                 {{"displayName", std::string(81, 'x')}},
                                 "Display name must be at most 80 characters."},
                      BadProfile{"BioTooLong",
                                 {{"displayName", "Ada"}, {"bio", std::string(501, 'x')}},
                                 "Bio must be at most 500 characters."},
                      BadProfile{"NameNotText",
                                 {{"displayName", 12}},
                                 "\"displayName\" must be a string or null."},
                      BadProfile{"BioNotText",
                                 {{"displayName", "Ada"}, {"bio", {1, 2}}},
                                 "\"bio\" must be a string or null."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, LimitsCountCharactersNotBytes) {
  std::string name;
  // Sits exactly on the limit, so it also shows that 80 itself is allowed. A byte count would see
  // 160 and refuse.
  for (int i = 0; i < 80; ++i) name += "é";  // 160 bytes, 80 characters
  EXPECT_EQ(client.patch("/auth/me", {{"displayName", name}}).status, 200);
}

TEST_F(ProfileTest, StoresAndRemovesAPhoto) {
  auto r = client.put("/auth/me/avatar", {{"avatarUrl", kJpegDataUrl}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["avatarUrl"], kJpegDataUrl);
  auto removed = client.put("/auth/me/avatar", {{"avatarUrl", nullptr}});
  EXPECT_EQ(removed.json["avatarUrl"], nullptr);
}

// `value` is JSON rather than text so that a row can send something that is not a string, such as
// 42.
struct BadPhoto {
  const char* name;
  nlohmann::json value;
  long status;
};

class PhotoRejects : public ProfileTest, public ::testing::WithParamInterface<BadPhoto> {};

TEST_P(PhotoRejects, AndKeepsTheOldPhoto) {
  // A good photo has to be in place first, so that the final read can show that the refused upload
  // did not replace or clear it.
  ASSERT_EQ(client.put("/auth/me/avatar", {{"avatarUrl", kJpegDataUrl}}).status, 200);
  auto r = client.put("/auth/me/avatar", {{"avatarUrl", GetParam().value}});
  EXPECT_EQ(r.status, GetParam().status) << r.body;
  EXPECT_FALSE(r.error_message().empty());
  EXPECT_EQ(client.get("/auth/me").json["avatarUrl"], kJpegDataUrl);
}

// The rows cover a plain address, types that are not accepted, invalid base64, and a payload that
// begins like the JPEG above but is labelled PNG. The last row has 800 * 1024 = 819200 base64
// characters, which decode to 614400 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, PhotoRejects,
    ::testing::Values(
        BadPhoto{"AnAddress", "https://example.com/me.jpg", 400},
        BadPhoto{"AScript", "data:text/html;base64,PHNjcmlwdD4=", 400},
        BadPhoto{"SvgImage", "data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=", 400},
        BadPhoto{"NotBase64", "data:image/png;base64,@@@@", 400},
        BadPhoto{"BytesAreNotThatType", "data:image/png;base64,/9j/4AAQSkZJRg==", 400},
        BadPhoto{"NotText", 42, 400},
        BadPhoto{"TooLarge", "data:image/jpeg;base64," + std::string(800 * 1024, 'A'), 400}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaving the field out is an error, since an explicit null already means "remove the photo".
TEST_F(ProfileTest, PhotoNeedsTheField) {
  auto r = client.put("/auth/me/avatar", nlohmann::json::object());
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.error_code(), "MISSING_FIELD");
}

TEST_F(ProfileTest, ChangePasswordKeepsThisDeviceAndSignsOutOthers) {
  HttpClient phone(server.origin());
  // The phone must sign in before the change, so that it has a session to lose.
  phone.login("ada@example.com");
  auto r = client.post("/auth/change-password",
                       {{"currentPassword", "correct horse"}, {"newPassword", "battery staple"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["id"], user["id"]);
  EXPECT_EQ(client.get("/auth/me").status, 200);
  EXPECT_EQ(phone.get("/auth/me").status, 401);
  HttpClient laptop(server.origin());
  // A new login confirms that the new password was stored.
  laptop.login("ada@example.com", "battery staple");
}

// A wrong current password gives 400 rather than 401, because the session itself is valid.
TEST_F(ProfileTest, ChangePasswordChecksTheCurrentOne) {
  auto r = client.post("/auth/change-password",
                       {{"currentPassword", "wrong one"}, {"newPassword", "battery staple"}});
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.error_code(), "WRONG_PASSWORD");
  EXPECT_EQ(r.error_message(), "Your current password is incorrect.");
}

TEST_F(ProfileTest, ChangePasswordChecksTheNewOne) {
  // The current password is right here, so the five-character new one is the only thing to refuse.
  auto r = client.post("/auth/change-password",
                       {{"currentPassword", "correct horse"}, {"newPassword", "short"}});
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.error_message(), "New password must be at least 8 characters.");
  HttpClient laptop(server.origin());
  laptop.login("ada@example.com", "correct horse");  // unchanged
}

TEST_F(ProfileTest, ProfileEndpointsNeedASession) {
  HttpClient anon(server.origin());
  EXPECT_EQ(anon.patch("/auth/me", {{"displayName", "X"}}).status, 401);
  EXPECT_EQ(anon.put("/auth/me/avatar", {{"avatarUrl", nullptr}}).status, 401);
  // The new password "b" is also too short, yet the answer is 401: the session is checked before
  // the fields.
  EXPECT_EQ(
      anon.post("/auth/change-password", {{"currentPassword", "a"}, {"newPassword", "b"}}).status,
      401);
}

}  // namespace
}  // namespace tuvo::test
