// With --smtp-url, e-mails also go out over SMTP (and are still written to the mail folder).
#include <gtest/gtest.h>

#include "support/fake_smtp.hpp"
#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

// Registers a user while the server is pointed at an SMTP listener run by the test, then compares
// what was delivered with the copy in the mail folder. The listener has to exist before the
// server, which takes its URL as an argument. The second test covers a listener that is gone: the
// mail must still reach the folder.
TEST(Smtp, TheVerificationMailIsSentToTheAccountsAddress) {
  FakeSmtp smtp;
  TestServer server(
      with_args({"--smtp-url", smtp.url(), "--mail-from", "Tuvo <hello@tuvo.example>"}));
  HttpClient client(server.origin());
  client.register_user("ada@example.com");

  const auto mails = smtp.wait_for(1);
  ASSERT_EQ(mails.size(), 1u) << server.log();
  EXPECT_EQ(mails[0].from, "<hello@tuvo.example>");
  EXPECT_EQ(mails[0].to, std::vector<std::string>{"<ada@example.com>"});
  EXPECT_NE(mails[0].data.find("To: ada@example.com\r\n"), std::string::npos);
  const auto link = server.latest_link("ada@example.com", "/verify-email");
  ASSERT_TRUE(link);
  EXPECT_NE(mails[0].data.find(*link), std::string::npos);  // the same message as the .eml
}

TEST(Smtp, AnUnreachableServerDoesNotFailTheRequest) {
  unsigned short closed_port = 0;
  {
    // Borrows a port and gives it up at the end of the block, so that nothing should be listening
    // when the server connects.
    FakeSmtp gone;
    closed_port = gone.port();
  }
  TestServer server(with_args({"--smtp-url", "smtp://127.0.0.1:" + std::to_string(closed_port)}));
  HttpClient client(server.origin());
  client.register_user("ada@example.com");
  EXPECT_TRUE(server.latest_link("ada@example.com", "/verify-email").has_value());
}

}  // namespace
}  // namespace tuvo::test
