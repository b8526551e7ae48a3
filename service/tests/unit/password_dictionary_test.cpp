/*
 * Checks that the password dictionary can be used, then that common passwords are found in it and
 * unusual ones are not.
 */
#include "auth/password_dictionary.hpp"

#include <gtest/gtest.h>

namespace tuvo::auth {
namespace {

TEST(PasswordDictionary, FindsCommonPasswordsAndLetsUncommonOnesThrough) {
  // ASSERT ends the test here if the dictionary is unusable, as the lookups below would then prove
  // nothing.
  ASSERT_NO_THROW(check_password_dictionary());
  for (const char* common : {"12345678", "password", "Password1", "qwertyuiop", "iloveyou",
                             "letmein!", "       a", "aaaaaaaa", "abcdefgh", "football"}) {
    EXPECT_TRUE(is_common_password(common)) << common;
  }
  for (const char* fine : {"correct horse", "battery staple", "Tr0ub4dor&3", "xkcd-style pass"}) {
    EXPECT_FALSE(is_common_password(fine)) << fine;
  }
}

}  // namespace
}  // namespace tuvo::auth
