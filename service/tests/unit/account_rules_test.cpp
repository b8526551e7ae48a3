/*
 * Checks the rules for emails, passwords, profile text and avatars through inputs paired with
 * expected answers. The cleaning functions answer the cleaned text or nothing, while the problem
 * checks answer nothing for good input and a message otherwise, so std::nullopt means opposite
 * things in the two groups. The tests share no state and can run in any order. Password messages
 * are compared word for word, so rewording one means changing its rows here; for avatars just the
 * presence of a problem is compared.
 */
#include "domain/accounts/account_rules.hpp"
#include "domain/accounts/avatar_rules.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

TEST(NormalizeEmail, Table) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  };
  const Case cases[] = {
      {"ada@example.com", "ada@example.com"},
      {"  Ada@Example.COM\t", "ada@example.com"},
      {"first.last@mail.example.co.uk", "first.last@mail.example.co.uk"},
      {"a@b.c", "a@b.c"},
      {"ada@example", std::nullopt},
      {"ada@.com", std::nullopt},
      {"ada@example.", std::nullopt},
      {"@example.com", std::nullopt},
      {"ada@@example.com", std::nullopt},
      {"a da@example.com", std::nullopt},
      {"ada@exa mple.com", std::nullopt},
      {"", std::nullopt},
      {"ada\n@example.com", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_email(c.in), c.out) << c.in;
  // 250 letters plus the five characters of "@b.co" make 255, so an otherwise well-formed address
  // is refused for its length alone.
  EXPECT_EQ(normalize_email(std::string(250, 'a') + "@b.co"), std::nullopt);
}

TEST(PasswordProblem, Table) {
  EXPECT_EQ(password_problem("correct horse"), std::nullopt);
  EXPECT_EQ(password_problem("12345678"), std::nullopt);
  EXPECT_EQ(password_problem("1234567"), "Password must be at least 8 characters.");
  // Three spaces are both blank and too short, and the blank message wins. Ten spaces are long
  // enough and are still refused.
  EXPECT_EQ(password_problem("   "), "Password cannot be blank or only spaces.");
  EXPECT_EQ(password_problem("          "), "Password cannot be blank or only spaces.");
  EXPECT_EQ(password_problem(""), "Password cannot be blank or only spaces.");
  EXPECT_EQ(password_problem("éééé"),
            "Password must be at least 8 characters.");  // 8 bytes, 4 chars
  // The second argument replaces the word that opens the message, so one rule serves differently
  // labelled fields.
  EXPECT_EQ(password_problem("short", "New password"),
            "New password must be at least 8 characters.");
  EXPECT_TRUE(password_problem(std::string(2000, 'x')).has_value());
}

TEST(PasswordProblem, RefusesControlCharactersAndUnicodeBlanks) {
  struct Case {
    // A std::string, because the first row is eight NUL bytes, which a C string would read as
    // empty.
    std::string password;
    const char* problem;
  };
  // The character after each run of hex escapes is not itself a hex digit; a digit or a letter
  // from a to f there would be swallowed into the escape.
  const Case cases[] = {
      {std::string(8, '\0'), "Password cannot contain control characters."},
      {"correct\thorse", "Password cannot contain control characters."},
      {"correct horse\n", "Password cannot contain control characters."},
      {"correct\x7fhorse", "Password cannot contain control characters."},
      {"correct\xc2\x85horse", "Password cannot contain control characters."},  // U+0085
      {"\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0",
       "Password cannot be blank or only spaces."},  // eight no-break spaces
      {"\xe3\x80\x80\xe3\x80\x80\xe3\x80\x80\xe3\x80\x80 \xe2\x80\x8b\xe2\x80\x8b\xe2\x80\x8b",
       "Password cannot be blank or only spaces."},  // ideographic and zero-width spaces
      {"correct\xc2\xa0horse", nullptr},
      {"gr\xc3\xbc\xc3\x9f dich, welt", nullptr},
  };
  for (const auto& c : cases) {
    const auto problem = password_problem(c.password);
    // Accepted rows need their own branch: comparing a string with a null pointer is undefined.
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, std::nullopt) << c.password;
    } else {
      EXPECT_EQ(problem, c.problem) << c.password;
    }
  }
}

TEST(CleanProfileText, TrimsAndNullsBlanks) {
  EXPECT_EQ(clean_profile_text("  Ada "), "Ada");
  EXPECT_EQ(clean_profile_text("   "), std::nullopt);
  EXPECT_EQ(clean_profile_text(""), std::nullopt);
}

TEST(AvatarProblem, Table) {
  struct Case {
    std::string url;
    bool ok;
  };
  const Case cases[] = {
      {"data:image/jpeg;base64,/9j/4AAQ", true},
      {"data:image/png;base64,iVBORw0KGgo=", true},
      {"data:image/gif;base64,R0lGODlh", true},
      {"data:image/webp;base64,UklGRiQAAABXRUJQ", true},
      {"data:image/png;base64,/9j/4AAQ", false},  // bytes are JPEG
      {"data:image/svg+xml;base64,PHN2Zz4=", false},
      {"data:image/jpeg,/9j/4AAQ", false},  // not base64
      {"data:image/jpeg;base64,", false},
      {"data:image/jpeg;base64,!!!", false},
      {"https://example.com/a.jpg", false},
      {"data:text/html;base64,PGI+", false},
      {"data:image/jpeg;base64," + std::string(700 * 1024, 'A'), false},
  };
  for (const auto& c : cases) {
    // The cut keeps the row of roughly 700 KB from flooding a failure message.
    EXPECT_EQ(!avatar_problem(c.url).has_value(), c.ok) << c.url.substr(0, 60);
  }
}

}  // namespace
}  // namespace tuvo::domain
