#include "cookies/public_suffix.hpp"

#include <libpsl.h>

#include <string>

namespace tuvo::cookies {
namespace {

// Loaded once, on the first cookie that names a domain, and kept for the
// life of the process.
const psl_ctx_t* suffix_list() {
  static const psl_ctx_t* const list = [] {
    const psl_ctx_t* latest = psl_latest(nullptr);
    return latest != nullptr ? latest : psl_builtin();
  }();
  return list;
}

}  // namespace

bool is_public_suffix(std::string_view domain) {
  const psl_ctx_t* list = suffix_list();
  if (list == nullptr) return false;
  const std::string name(domain);
  return psl_is_public_suffix2(list, name.c_str(), PSL_TYPE_ANY) != 0;
}

}  // namespace tuvo::cookies
