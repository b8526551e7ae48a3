#include "auth/password_dictionary.hpp"

#include <cstddef>  // before crack.h, which uses size_t without including it

#include <crack.h>

#include <mutex>
#include <stdexcept>

namespace tuvo::auth {

namespace {

// cracklib keeps state in statics; one check at a time.
std::mutex& dictionary_mutex() {
  static std::mutex mutex;
  return mutex;
}

const char* check(const std::string& password) {
  const std::lock_guard lock(dictionary_mutex());
  return FascistCheck(password.c_str(), GetDefaultCracklibDict());
}

}  // namespace

void check_password_dictionary() {
  // A password every check accepts; an unreadable dictionary answers with its own message.
  const char* verdict = check("tuvo-dictionary-probe-password");
  if (verdict != nullptr) {
    throw std::runtime_error(std::string("the password dictionary (") + GetDefaultCracklibDict() +
                             ") is not usable: " + verdict + "; install Debian's cracklib-runtime");
  }
}

bool is_common_password(std::string_view password) {
  return check(std::string(password)) != nullptr;
}

}  // namespace tuvo::auth
