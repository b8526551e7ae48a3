#pragma once
// Whether a password is one people commonly choose, by cracklib's dictionary (Debian's
// cracklib-runtime, built from its word lists): a dictionary word or a simple variation of one,
// a keyboard or number run, or too few different characters.
#include <string>
#include <string_view>

namespace tuvo::auth {

// Throws when the dictionary cannot be read (the service does not start without it).
void check_password_dictionary();

// True when cracklib finds the password too easy to guess. The password must hold no NUL.
bool is_common_password(std::string_view password);

}  // namespace tuvo::auth
