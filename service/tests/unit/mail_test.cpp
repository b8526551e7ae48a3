/*
 * Checks how a mail is rendered as message text and how the bare address is taken from a mailbox.
 * The arguments are the sender, then recipient, subject and body, then the domain used in the
 * Message-ID.
 */
#include "mail/mailer.hpp"
#include "mail/smtp_sender.hpp"

#include <gtest/gtest.h>

namespace tuvo::mail {
namespace {

// rfind with position 0 tests only the start of the text, so From and To must come first. A blank
// line ends the headers, and each \n of the body becomes \r\n.
TEST(RenderEml, WritesHeadersThenTheBodyWithCrlf) {
  const auto eml =
      render_eml("Tuvo <no-reply@tuvo.example>",
                 {"ada@example.com", "Reset your password", "Line 1\nLine 2"}, "tuvo.example");
  EXPECT_EQ(eml.rfind("From: Tuvo <no-reply@tuvo.example>\r\nTo: ada@example.com\r\n", 0), 0u);
  EXPECT_NE(eml.find("\r\nSubject: Reset your password\r\n"), std::string::npos);
  EXPECT_NE(eml.find("\r\nContent-Type: text/plain; charset=utf-8\r\n"), std::string::npos);
  EXPECT_NE(eml.find("@tuvo.example>\r\n"), std::string::npos);  // Message-ID
  EXPECT_NE(eml.find("\r\n\r\nLine 1\r\nLine 2\r\n"), std::string::npos);
}

// A line break in a value would start a new header line, so no line may begin with Bcc.
TEST(RenderEml, HeaderValuesCannotInjectHeaders) {
  const auto eml =
      render_eml("a@b.co", {"ada@example.com\r\nBcc: all@example.com", "Hi\nBcc: x", "."}, "b.co");
  EXPECT_EQ(eml.find("\r\nBcc:"), std::string::npos);
}

// Headers are ASCII, so the UTF-8 bytes of the subject travel as a base64 encoded word.
TEST(RenderEml, EncodesANonAsciiSubject) {
  const auto eml = render_eml("a@b.co", {"ada@example.com", "Café", "."}, "b.co");
  EXPECT_NE(eml.find("Subject: =?UTF-8?B?Q2Fmw6k=?="), std::string::npos);
}

// An address without angle brackets is returned as it is.
TEST(BareAddress, FromAMailbox) {
  EXPECT_EQ(bare_address("Tuvo <no-reply@tuvo.example>"), "no-reply@tuvo.example");
  EXPECT_EQ(bare_address("a@b.co"), "a@b.co");
}

}  // namespace
}  // namespace tuvo::mail
