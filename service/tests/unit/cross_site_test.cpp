// Which writes count as coming from our own interface.
#include <gtest/gtest.h>

#include "http/cross_site.hpp"

namespace tuvo::http {
namespace {

// The canonical form has a lower-case scheme and host, no path, and no port where it is the
// scheme's default: 443 goes for https, 80 for http. Input without a usable host gives nullopt, as
// do user info, an unclosed IPv6 bracket and a port that is not a number or exceeds 65535, such as
// 123456.
TEST(CanonicalOrigin, Table) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8787", "http://127.0.0.1:8787"},
      {"HTTP://LocalHost:8787", "http://localhost:8787"},
      {"https://tuvo.example.com", "https://tuvo.example.com"},
      {"https://tuvo.example.com:443", "https://tuvo.example.com"},
      {"http://tuvo.example.com:80/", "http://tuvo.example.com"},
      {"https://tuvo.example.com/app/path", "https://tuvo.example.com"},
      {"http://[::1]:8787", "http://[::1]:8787"},
      {"null", std::nullopt},
      {"", std::nullopt},
      {"file://", std::nullopt},
      {"http://", std::nullopt},
      {"http://:8787", std::nullopt},
      {"http://a b:1", std::nullopt},
      {"http://host:port", std::nullopt},
      {"http://host:123456", std::nullopt},
      {"http://[::1", std::nullopt},
      {"http://user@host", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(canonical_origin(c.in), c.out) << c.in;
}

// Rows are POST requests unless they name another method, as the row for a read does.
Request write(std::vector<std::pair<std::string, std::string>> headers,
              Method method = Method::Post) {
  Request r;
  r.method = method;
  for (auto& [name, value] : headers) r.headers.add(name, value);
  return r;
}

// A write needs a client id that is not blank, and our own Origin does not stand in for it. A
// plain HTML form cannot set such a header, and a script on another origin needs a CORS preflight
// to send it. With the id present, a missing Origin passes; one that is sent must match the public
// origin or the Host the request went to.
TEST(CheckWriteSource, Table) {
  // Origins are compared whole, after canonicalising: the upper-case host with port 443 matches
  // this value, while the same host over http does not.
  const std::string own = "https://tuvo.example.com";
  struct Case {
    const char* name;
    Request request;
    WriteSource expected;
  };
  const Case cases[] = {
      {"desktop host: client id, no Origin", write({{"x-client-id", "c1"}}), WriteSource::Allowed},
      {"no client id", write({}), WriteSource::MissingClientId},
      {"blank client id", write({{"x-client-id", "  "}}), WriteSource::MissingClientId},
      {"no client id, even from our own origin", write({{"Origin", own}}),
       WriteSource::MissingClientId},
      {"public origin", write({{"x-client-id", "c1"}, {"Origin", own}}), WriteSource::Allowed},
      {"public origin with its default port",
       write({{"x-client-id", "c1"}, {"Origin", "https://TUVO.example.com:443"}}),
       WriteSource::Allowed},
      {"the address it was sent to (localhost)",
       write({{"x-client-id", "c1"},
              {"Origin", "http://localhost:8787"},
              {"Host", "localhost:8787"}}),
       WriteSource::Allowed},
      {"the address it was sent to (127.0.0.1)",
       write({{"x-client-id", "c1"},
              {"Origin", "http://127.0.0.1:8787"},
              {"Host", "127.0.0.1:8787"}}),
       WriteSource::Allowed},
      {"another port of the same host",
       write({{"x-client-id", "c1"},
              {"Origin", "http://127.0.0.1:9999"},
              {"Host", "127.0.0.1:8787"}}),
       WriteSource::ForeignOrigin},
      {"a sibling sub-domain",
       write({{"x-client-id", "c1"},
              {"Origin", "https://evil.example.com"},
              {"Host", "tuvo.example.com"}}),
       WriteSource::ForeignOrigin},
      {"the public host over plain http",
       write({{"x-client-id", "c1"}, {"Origin", "http://tuvo.example.com"}}),
       WriteSource::ForeignOrigin},
      {"an opaque origin", write({{"x-client-id", "c1"}, {"Origin", "null"}}),
       WriteSource::ForeignOrigin},
      {"a read from anywhere", write({{"Origin", "https://evil.example"}}, Method::Get),
       WriteSource::Allowed},
  };
  for (const auto& c : cases) EXPECT_EQ(check_write_source(c.request, own), c.expected) << c.name;
  // The writes in the table are POST requests; this holds the other writing methods to the same
  // rule.
  for (const auto method : {Method::Put, Method::Patch, Method::Delete}) {
    EXPECT_EQ(check_write_source(write({}, method), own), WriteSource::MissingClientId);
  }
}

}  // namespace
}  // namespace tuvo::http
