// Every write of the task area tells the user's open windows which data to refetch, stamped with
// the writer's client id.
#include "support/sse_client.hpp"
#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Subscribes to the event stream and then runs a table of writes, waiting after each for one event
// per expected scope. The stream has to be open before the first write, or its event could pass
// unseen. Each write goes out under a fresh client id, so an event is matched by origin and scope
// to the write that caused it.
TEST(TaskEventsApi, EveryWritePublishesItsScopes) {
  TestServer server;
  HttpClient alice(server.origin());
  alice.register_user("alice@example.com");
  const std::string inbox = list_id_named(alice, "Inbox");
  const std::string workspace = alice.get("/workspaces").json[0]["id"];
  const std::string task = create_task(alice, {{"title", "T"}, {"listId", inbox}})["id"];
  const std::string status =
      alice.post("/statuses", {{"name", "Review"}, {"listId", inbox}}).json["id"];
  // Puts the task in the status, so that deleting the status later also changes a task and has to
  // report both scopes.
  alice.patch("/tasks/" + task, {{"statusId", status}});
  SseClient stream(server.origin(), *alice.session);
  ASSERT_TRUE(stream.wait_until_open());

  struct Write {
    std::string method, path;
    json body;
    std::vector<std::string> scopes;
  };
  // Order matters: the rows that delete the status and the task come after those that use them.
  const std::vector<Write> writes = {
      {"POST", "/tasks", {{"title", "New"}, {"listId", inbox}}, {"tasks"}},
      {"PATCH", "/tasks/" + task, {{"priority", 2}}, {"tasks"}},
      {"POST", "/tasks/" + task + "/complete", json::object(), {"tasks"}},
      {"POST", "/tasks/reorder", {{"ids", {task}}}, {"tasks"}},
      {"POST", "/lists", {{"name", "Work"}}, {"lists"}},
      {"PATCH", "/lists/" + inbox, {{"color", "#22c55e"}}, {"lists"}},
      {"PUT", "/lists/" + inbox + "/view-state", {{"sort", "manual"}}, {"lists"}},
      {"POST",
       "/lists/" + inbox + "/workspace",
       {{"workspaceId", workspace}},
       {"lists", "workspaces"}},
      {"POST", "/statuses", {{"name", "Later"}}, {"statuses"}},
      {"DELETE", "/statuses/" + status, nullptr, {"statuses", "tasks"}},
      {"POST", "/task-types", {{"name", "Call"}, {"color", "#34c759"}}, {"tasks"}},
      {"DELETE", "/tasks/" + task, nullptr, {"tasks"}},
  };
  int n = 0;
  for (const auto& w : writes) {
    alice.client_id = "writer-" + std::to_string(n++);
    HttpResult r;
    if (w.method == "POST") r = alice.post(w.path, w.body);
    if (w.method == "PUT") r = alice.put(w.path, w.body);
    if (w.method == "PATCH") r = alice.patch(w.path, w.body);
    if (w.method == "DELETE") r = alice.del(w.path);
    ASSERT_LT(r.status, 300) << w.method << " " << w.path << " -> " << r.body;
    for (const auto& scope : w.scopes) {
      // The default in value keeps an event without an origin from throwing; the id also stops an
      // earlier write's event of the same scope from satisfying this one.
      const auto event = stream.wait_for_event([&](const json& e) {
        return e.value("origin", "") == alice.client_id && e["scope"] == scope;
      });
      EXPECT_TRUE(event.has_value()) << w.method << " " << w.path << " published no " << scope;
    }
  }
}

}  // namespace
}  // namespace tuvo::test
