#pragma once
// Decoding answers the service coded (Content-Encoding "br" or "gzip"), for tests that check the
// bytes come back exactly. A failure to decode fails the current test.
#include <string>

namespace tuvo::test {

std::string unbrotli(const std::string& coded);
std::string gunzip(const std::string& coded);

}  // namespace tuvo::test
