// The published API document: the interface checks its calls and the record fields it reads
// against a copy of it, so the service's document must equal that copy, and be whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

// Fetches the document over HTTP and checks it three ways: equality with a file on disk,
// references and path parameters that hold together, and the security marks of chosen routes. Each
// test builds its own fixture; the server is declared before the client because members are
// initialised in that order and the client needs the server's origin.
class OpenApiTest : public ::testing::Test {
 protected:
  TestServer server;
  HttpClient client{server.origin()};
};

TEST_F(OpenApiTest, EqualsTheCopyTheInterfaceChecks) {
  auto r = client.get("/openapi.json");
  ASSERT_EQ(r.status, 200) << r.body;
  std::ifstream in(TUVO_OPENAPI_COPY);
  ASSERT_TRUE(in) << "missing " << TUVO_OPENAPI_COPY;
  const auto copy = nlohmann::json::parse(in);
  EXPECT_EQ(r.json, copy) << "The service's API document differs from " << TUVO_OPENAPI_COPY
                          << "; write it again with scripts/update-openapi.";
}

TEST_F(OpenApiTest, EveryReferenceResolvesAndEveryPathParameterIsDeclared) {
  auto r = client.get("/openapi.json");
  ASSERT_EQ(r.status, 200);
  const auto& doc = r.json;
  EXPECT_EQ(doc["openapi"], "3.1.0");
  // A std::function rather than auto, since the lambda calls itself by name while walking the
  // tree.
  std::function<void(const nlohmann::json&)> check_refs = [&](const nlohmann::json& node) {
    if (node.is_object()) {
      if (auto ref = node.find("$ref"); ref != node.end()) {
        const std::string target = ref->get<std::string>();
        // Dropping the leading "#" leaves a JSON pointer: "#/components/x" becomes
        // "/components/x".
        const auto pointer = nlohmann::json::json_pointer(target.substr(1));
        EXPECT_TRUE(doc.contains(pointer)) << target;
      }
      for (const auto& [_, child] : node.items()) check_refs(child);
    } else if (node.is_array()) {
      for (const auto& child : node) check_refs(child);
    }
  };
  check_refs(doc);
  for (const auto& [path, operations] : doc["paths"].items()) {
    for (const auto& [method, op] : operations.items()) {
      std::size_t declared = op.contains("parameters") ? op["parameters"].size() : 0;
      // One "{" stands for one parameter, so "/tasks/{id}" must declare exactly one; a declared
      // query parameter would break the match too.
      EXPECT_EQ(declared, static_cast<std::size_t>(std::count(path.begin(), path.end(), '{')))
          << method << " " << path;
    }
  }
}

TEST_F(OpenApiTest, IsPublicAndListsTheSessionRoutesAsSignedIn) {
  auto r = client.get("/openapi.json");
  ASSERT_EQ(r.status, 200);
  // In OpenAPI an empty list overrides the document's default security, while an absent field
  // inherits it.
  EXPECT_EQ(r.json["paths"]["/openapi.json"]["get"]["security"], nlohmann::json::array());
  EXPECT_FALSE(r.json["paths"]["/tasks/{id}"]["get"].contains("security"));
  EXPECT_EQ(r.json["security"][0].begin().key(), "session");
}

}  // namespace
}  // namespace tuvo::test
