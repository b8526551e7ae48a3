// E-mailed links: a token works once, only for its kind, and only the latest one of a kind.
#include "commands/accounts.hpp"

#include "support/command_fixture.hpp"
#include "util/crypto.hpp"

namespace tuvo::commands {
namespace {

using VerifyEmail = testing::CommandTest;

TEST_F(VerifyEmail, ATokenWorksOnceForItsKindAndOnlyTheLatestCounts) {
  const auto older = issue_account_token(db(), user.id, "verify", std::chrono::hours(1));
  const auto reset = issue_account_token(db(), user.id, "reset", std::chrono::hours(1));
  const auto latest = issue_account_token(db(), user.id, "verify", std::chrono::hours(1));
  EXPECT_FALSE(verify_email(db(), sha256_hex(older)));
  EXPECT_FALSE(verify_email(db(), sha256_hex(reset)));
  EXPECT_EQ(verify_email(db(), sha256_hex(latest)), user.id);
  EXPECT_FALSE(verify_email(db(), sha256_hex(latest)));
  const auto verified =
      db().read([&](soci::session& sql) { return store::find_user_by_id(sql, user.id); });
  EXPECT_TRUE(verified->email_verified);
}

}  // namespace
}  // namespace tuvo::commands
