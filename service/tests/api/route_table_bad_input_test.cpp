// Bad input against every route of the service's real route table (as `tuvo-server --list-routes`
// prints it), not a hand-picked few: deep nesting, wrong types, huge strings, a missing
// x-client-id, a foreign Origin, and another account's ids in the path, the query and the body.
// Nothing may crash the service, answer 500, show the other account's data or change it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

using nlohmann::json;

struct RouteLine {
  std::string method;
  std::string pattern;  // "/api/lists/:id"
  std::string access;   // public, session, session-or-gone
};

std::vector<RouteLine> real_routes(const std::filesystem::path& data_dir) {
  const std::string command = std::string(TUVO_SERVER_BINARY) + " --list-routes --data '" +
                              data_dir.string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<RouteLine> out;
  if (!pipe) return out;
  std::string text;
  char buffer[4096];
  while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, n);
  std::istringstream lines(text);
  RouteLine line;
  while (lines >> line.method >> line.pattern >> line.access) out.push_back(line);
  return out;
}

bool is_write(const std::string& method) { return method != "GET" && method != "HEAD"; }

// Ids of one account's records, by the kind of record a path parameter names.
struct Records {
  std::string user, workspace, list, task, subtask, status, type, attachment;
  std::string goal, key_result;
  std::string note, comment;
};

// The record kind a parameter names, from the literal segment before it ("/tasks/:id").
std::optional<std::string> id_for(const Records& r, const std::string& pattern,
                                  std::size_t param_at) {
  const auto before = pattern.rfind('/', param_at - 2);
  const auto collection = pattern.substr(before + 1, param_at - before - 2);
  if (collection == "lists" || collection == "projects") return r.list;
  if (collection == "tasks") return r.task;
  if (collection == "statuses") return r.status;
  if (collection == "task-types") return r.type;
  if (collection == "attachments") return r.attachment;
  if (collection == "goals") return r.goal;
  if (collection == "key-results") return r.key_result;
  if (collection == "notes") return r.note;
  if (collection == "comments") return r.comment;
  if (collection == "dependencies") return r.subtask;
  return std::nullopt;
}

// The path with every parameter filled: ids of `owner`'s records where the kind is known, else
// `fallback`. `foreign_ids` tells whether any parameter names such a record.
std::string fill(const std::string& pattern, const Records& owner, const std::string& fallback,
                 bool* foreign_ids = nullptr) {
  std::string out;
  std::size_t i = 0;
  if (foreign_ids != nullptr) *foreign_ids = false;
  while (i < pattern.size()) {
    if (pattern[i] == ':' && i > 0 && pattern[i - 1] == '/') {
      const auto end = pattern.find('/', i);
      const auto id = id_for(owner, pattern, i + 1);
      if (id && foreign_ids != nullptr) *foreign_ids = true;
      out += id.value_or(fallback);
      i = end == std::string::npos ? pattern.size() : end;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

// Field names the handlers read, each set to `value`.
json every_field(const json& value) {
  json body = json::object();
  for (const char* f : {"name",
                        "title",
                        "description",
                        "value",
                        "email",
                        "password",
                        "currentPassword",
                        "newPassword",
                        "token",
                        "idToken",
                        "displayName",
                        "bio",
                        "avatarUrl",
                        "listId",
                        "parentListId",
                        "parentTaskId",
                        "statusId",
                        "workspaceId",
                        "goalId",
                        "reassignTo",
                        "ids",
                        "assigneeId",
                        "type",
                        "color",
                        "icon",
                        "position",
                        "priority",
                        "dueAt",
                        "startAt",
                        "hideUntil",
                        "remindAt",
                        "completedAt",
                        "completed",
                        "recurrence",
                        "contextTags",
                        "effort",
                        "isNextAction",
                        "isArchived",
                        "isFolder",
                        "isProject",
                        "outcome",
                        "projectStatus",
                        "view",
                        "sort",
                        "fields",
                        "fieldOrder",
                        "groupBy",
                        "bestTime",
                        "id",
                        "isCompleted",
                        "key",
                        "mode",
                        "targetDate",
                        "kind",
                        "startValue",
                        "targetValue",
                        "currentValue",
                        "unit",
                        "linkedTaskIds",
                        "linkedTaskId",
                        "linkedListId",
                        "noteId",
                        "dependsOnId",
                        "parentId",
                        "body"}) {
    body[f] = value;
  }
  return body;
}

std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

class RouteTableBadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    bob.register_user("bob@example.com");
    a = make_records(alice, "ALICE-SECRET");
    b = make_records(bob, "bob");
    ASSERT_EQ(alice.put("/preferences/notes", {{"value", "ALICE-SECRET pref"}}).status, 200);
    ASSERT_EQ(alice.put("/lists/" + a.list + "/view-state", {{"sort", "manual"}}).status, 200);
  }

  static Records make_records(HttpClient& c, const std::string& mark) {
    Records r;
    r.user = c.get("/auth/me").json["id"];
    r.workspace = c.get("/workspaces").json[0]["id"];
    r.list = c.post("/lists", {{"name", mark + " list"}}).json["id"];
    r.task = c.post("/tasks", {{"title", mark + " task"}, {"listId", r.list}}).json["id"];
    r.subtask = c.post("/tasks/" + r.task + "/subtasks", {{"title", mark + " sub"}}).json["id"];
    c.get("/statuses");
    r.status = c.post("/statuses", {{"name", mark + " status"}, {"listId", r.list}}).json["id"];
    r.type = c.post("/task-types", {{"name", mark + " type"}, {"color", "#112233"}}).json["id"];
    r.attachment =
        c.post("/tasks/" + r.task + "/attachments",
               {{"mimeType", "image/png"}, {"dataBase64", "data:image/png;base64,iVBORw0KGgo="}})
            .json["id"];
    r.goal = c.post("/goals", {{"name", mark + " goal"}}).json["id"];
    r.key_result = c.post("/goals/" + r.goal + "/key-results",
                          {{"title", mark + " kr"}, {"kind", "task"}, {"linkedTaskIds", {r.task}}})
                       .json["keyResults"][0]["id"];
    r.note = c.post("/notes", {{"title", mark + " note"}}).json["id"];
    const std::string details = "/tasks/" + r.task;
    r.comment = c.post(details + "/comments", {{"body", mark + " comment"}}).json[0]["id"];
    c.post(details + "/notes", {{"noteId", r.note}});
    c.post(details + "/dependencies", {{"dependsOnId", r.subtask}});
    const std::string other_list = c.post("/lists", {{"name", mark + " other"}}).json["id"];
    c.post(details + "/lists", {{"listId", other_list}});
    EXPECT_FALSE(r.list.empty() || r.task.empty() || r.status.empty() || r.type.empty() ||
                 r.attachment.empty() || r.goal.empty() || r.key_result.empty() || r.note.empty() ||
                 r.comment.empty());
    return r;
  }

  // Everything an account can read about itself, as one text.
  static std::string everything(HttpClient& c, const Records& r) {
    std::string out;
    for (const char* section :
         {"lists", "comments", "dependencies", "notes", "activity", "links", "backlinks"}) {
      const std::string path = "/tasks/" + r.task + "/" + section;
      out += path + ' ' + c.get(path).body + '\n';
    }
    for (const char* path :
         {"/auth/me", "/workspaces", "/lists/tree", "/lists/archived", "/statuses", "/task-types",
          "/notes", "/preferences", "/lists/view-states", "/lists/view-prefs", "/labels",
          "/tasks/tree?includeCompleted=true&includeHidden=true",
          "/tasks?includeCompleted=true&includeHidden=true", "/goals", "/goals/history"}) {
      out += path;
      out += ' ';
      out += c.get(path).body;
      out += '\n';
    }
    return out;
  }

  std::vector<std::string> alice_ids() const {
    return {a.user, a.workspace,  a.list, a.task,       a.subtask, a.status,
            a.type, a.attachment, a.goal, a.key_result, a.note,    a.comment};
  }

  // What Bob may never see: Alice's ids and texts.
  void expect_no_leak(const std::string& what, const std::string& body) {
    EXPECT_EQ(body.find("ALICE-SECRET"), std::string::npos) << what << ": " << body.substr(0, 300);
    for (const auto& id : alice_ids()) {
      EXPECT_EQ(body.find(id), std::string::npos) << what << " shows Alice's id " << id;
    }
  }

  // One request as Bob (on a copy, so a sign-out or sign-up does not change Bob's own client).
  HttpResult as_bob(const std::string& method, const std::string& path,
                    const std::optional<std::string>& body, std::vector<std::string> headers = {},
                    bool client_id = true) {
    HttpClient copy = bob;
    if (!client_id) copy.client_id.clear();
    if (body) headers.emplace_back("Content-Type: application/json");
    auto r = copy.request(method, path, body, headers);
    ++requests;
    const std::string what = method + " " + path.substr(0, 120);
    EXPECT_NE(r.status, 0) << what << ": no answer";
    EXPECT_LT(r.status, 500) << what << ": " << r.body.substr(0, 300);
    expect_no_leak(what, r.body);
    return r;
  }

  // Bob signs in again when a route (sign-out, password change) ended his session.
  void keep_bob_signed_in() {
    if (bob.get("/auth/me").status != 200) bob.login("bob@example.com");
  }

  TestServer server;
  HttpClient alice{server.origin()};
  HttpClient bob{server.origin()};
  Records a, b;
  int requests = 0;
};

TEST_F(RouteTableBadInput, EveryRouteRefusesBadInputWithoutCrashOr500OrLeak) {
  const auto routes = real_routes(server.data_dir() / "routes");
  ASSERT_GE(routes.size(), 40u) << "the route table could not be listed";
  const std::string alice_before = everything(alice, a);

  const std::string deep = R"({"value":)" + nested_arrays(70000) + "}";
  const std::string huge(24 * 1024, 'x');
  // Bodies that name Alice's records where a body may name a record: all at once, and each alone
  // (beside the fields a create needs), so no check can hide behind an earlier one.
  const std::map<std::string, json> references = {{"listId", a.list},
                                                  {"parentListId", a.list},
                                                  {"parentTaskId", a.task},
                                                  {"statusId", a.status},
                                                  {"workspaceId", a.workspace},
                                                  {"goalId", a.goal},
                                                  {"reassignTo", a.status},
                                                  {"assigneeId", a.user},
                                                  {"id", a.task},
                                                  {"ids", json::array({a.task, a.subtask})},
                                                  {"linkedListId", a.list},
                                                  {"linkedTaskId", a.task},
                                                  {"linkedTaskIds", json::array({a.task})},
                                                  {"noteId", a.note},
                                                  {"dependsOnId", a.task},
                                                  {"parentId", a.comment}};
  const json plain = {{"name", "bob ref"}, {"title", "bob ref"}, {"color", "#445566"}};
  std::vector<json> foreign_bodies;
  json foreign = plain;
  for (const auto& [field, value] : references) {
    foreign[field] = value;
    json alone = plain;
    alone[field] = value;
    foreign_bodies.push_back(alone);
  }
  foreign_bodies.push_back(foreign);
  const std::string foreign_query = "?listId=" + a.list + "&taskId=" + a.task + "&id=" + a.task +
                                    "&statusId=" + a.status + "&workspaceId=" + a.workspace +
                                    "&reassignTo=" + a.status + "&moveToList=" + a.list +
                                    "&scope=nested&includeCompleted=true&includeHidden=true";

  for (const auto& route : routes) {
    SCOPED_TRACE(route.method + " " + route.pattern);
    const bool write = is_write(route.method);
    const std::string own_path = fill(route.pattern, b, "bob-key");

    // Deep nesting: 400 INVALID_JSON on every route, whether or not it reads a body.
    auto r = as_bob(route.method, own_path, deep);
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.error_code(), "INVALID_JSON");
    // The event stream answers any other request with a stream that stays open.
    if (route.pattern == "/api/events") continue;

    // Wrong types and huge strings in every field, and bodies that are not objects.
    for (const json& value :
         {json(12345), json::array({1}), json{{"a", 1}}, json(true), json(nullptr), json(huge)}) {
      as_bob(route.method, own_path, every_field(value).dump());
    }
    for (const char* body : {"[]", "\"text\"", "42", "null", "{", "{\"a\":\"\\ud800\"}"}) {
      as_bob(route.method, own_path, std::string(body));
    }
    as_bob(route.method, fill(route.pattern, b, std::string(6000, 'k')), std::nullopt);

    if (write) {
      // Without the client id, or from another origin: refused before anything else.
      r = as_bob(route.method, own_path, std::string("{}"), {}, /*client_id=*/false);
      EXPECT_EQ(r.status, 403);
      EXPECT_EQ(r.error_code(), "CLIENT_ID_REQUIRED");
      r = as_bob(route.method, own_path, std::string("{}"), {"Origin: https://evil.example"});
      EXPECT_EQ(r.status, 403);
      EXPECT_EQ(r.error_code(), "CROSS_ORIGIN_REQUEST");
    }

    // Alice's ids in the path: the same answer as for ids that do not exist (404, or the 400 of
    // a body checked first), so nothing tells that her records exist.
    bool names_records = false;
    const std::string alice_path = fill(route.pattern, a, "bob-key", &names_records);
    if (names_records && route.access != "public") {
      const auto body = write ? std::optional(plain.dump()) : std::nullopt;
      const auto theirs = as_bob(route.method, alice_path, body);
      const Records nobody{"no-such-id", "no-such-id", "no-such-id", "no-such-id",
                           "no-such-id", "no-such-id", "no-such-id", "no-such-id",
                           "no-such-id", "no-such-id", "no-such-id", "no-such-id"};
      const auto missing = as_bob(route.method, fill(route.pattern, nobody, "bob-key"), body);
      EXPECT_TRUE(theirs.status == 404 || theirs.status == 400) << theirs.status;
      EXPECT_EQ(theirs.status, missing.status);
      EXPECT_EQ(theirs.error_code(), missing.error_code());
    }
    // Alice's ids in the query and in the body of Bob's own paths.
    as_bob(route.method, own_path + foreign_query, std::nullopt);
    if (write) {
      for (const auto& body : foreign_bodies) as_bob(route.method, own_path, body.dump());
    }

    keep_bob_signed_in();
    ASSERT_EQ(bob.get("/health").status, 200) << "the service stopped answering";
  }

  // Nothing of Alice's changed, and nothing of Bob's now points at Alice's records.
  EXPECT_EQ(everything(alice, a), alice_before);
  expect_no_leak("Bob's records", everything(bob, b));
  std::printf("bad-input table: %zu routes, %d requests\n", routes.size(), requests);
}

}  // namespace
}  // namespace tuvo::test
