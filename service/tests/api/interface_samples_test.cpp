// Samples of the task area's real answers for the interface's tests. The interface's tests run
// against one stand-in of this service (client/data/testing/fakeService.ts, with the board
// layout of client/views/board/testing/boardLayout.ts); its tests replay these requests and must
// get these answers, so the stand-in's rules cannot drift from the service's.
//
// The samples are kept in client/protocol/testing/serviceSamples.json; this test fails while the
// service answers otherwise. scripts/update-service-samples writes the file again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Server-made ids become "list:<name>", "status:<name>", "workspace:Personal", "user:samples",
// "comment:<n>" (in the order they first appear), the ids of history entries "<id>", and the
// instants the service stamps become "<now>", so the samples stay the same from run to run.
class Samples {
 public:
  void name(const std::string& id, const std::string& as) { names_[id] = as; }
  // Names the comments of an answer not named yet, in order.
  void name_comments(const json& value) {
    if (value.is_array()) {
      for (const auto& item : value) name_comments(item);
    } else if (value.is_object() && value.contains("authorKind") && value["id"].is_string()) {
      const auto id = value["id"].get<std::string>();
      if (!names_.count(id)) names_[id] = "comment:" + std::to_string(++comments_);
    }
  }

  json normal(const json& value) const {
    std::string text = value.dump();
    for (const auto& [id, as] : names_) {
      for (std::size_t at = text.find(id); at != std::string::npos; at = text.find(id, at)) {
        text.replace(at, id.size(), as);
        at += as.size();
      }
    }
    return stamp(json::parse(text));
  }
  std::string normal(const std::string& text) const {
    return normal(json(text)).get<std::string>();
  }

 private:
  static json stamp(json value) {
    if (value.is_object() && value.contains("kind") && value.contains("source")) {
      value["id"] = "<id>";
    }
    if (value.is_object()) {
      for (auto& [key, child] : value.items()) {
        if ((key == "createdAt" || key == "updatedAt" || key == "completedAt") &&
            child.is_string()) {
          child = "<now>";
        } else {
          child = stamp(child);
        }
      }
    } else if (value.is_array()) {
      for (auto& child : value) child = stamp(child);
    }
    return value;
  }
  std::map<std::string, std::string> names_;
  int comments_ = 0;
};

class InterfaceSamples : public ::testing::Test {
 protected:
  void SetUp() override { alice.register_user("samples@example.com"); }

  // Sends the request (the path and body spelled with server ids) and records it as the samples
  // spell it. Each write lands in a millisecond of its own, so records made one after the other
  // sort in that order when their positions tie, as the stand-in's clock makes them.
  void step(const std::string& method, const std::string& path, const json& body = nullptr) {
    if (method != "GET") next_millisecond();
    HttpResult r;
    if (method == "GET") {
      r = alice.get(path);
    } else if (method == "POST") {
      r = body.is_null() ? alice.post(path) : alice.post(path, body);
    } else if (method == "PATCH") {
      r = alice.patch(path, body);
    } else {
      r = alice.del(path);
    }
    samples.name_comments(r.json);
    json entry = {{"method", method}, {"path", samples.normal(path)}, {"status", r.status}};
    if (!body.is_null()) entry["body"] = samples.normal(body);
    entry["answer"] = samples.normal(r.json);
    steps.push_back(std::move(entry));
  }

  void next_millisecond() {
    using namespace std::chrono;
    const auto now = [] { return floor<milliseconds>(system_clock::now()); };
    const auto last = now();
    while (now() == last) std::this_thread::sleep_for(microseconds(200));
  }

  std::string first_comment(const std::string& task) {
    return alice.get("/tasks/" + task + "/comments").json.at(0)["id"].get<std::string>();
  }

  TestServer server;
  HttpClient alice{server.origin()};
  Samples samples;
  json steps = json::array();
};

TEST_F(InterfaceSamples, TheInterfacesCopyHoldsTheServicesAnswers) {
  // The world the replay starts from: the lists and statuses, made here and given to the
  // stand-in; the tasks come from the steps.
  const auto statuses = alice.get("/statuses").json;
  for (const auto& s : statuses) {
    samples.name(s["id"].get<std::string>(), "status:" + s["name"].get<std::string>());
  }
  samples.name(alice.get("/workspaces").json[0]["id"].get<std::string>(), "workspace:Personal");
  const auto me = alice.get("/auth/me").json;
  samples.name(me["id"].get<std::string>(), "user:samples");
  const auto inbox = list_id_named(alice, "Inbox");
  const auto work = create_list(alice, {{"name", "Work"}})["id"].get<std::string>();
  const auto folder =
      create_list(alice, {{"name", "Folder"}, {"isFolder", true}})["id"].get<std::string>();
  const auto sub =
      create_list(alice, {{"name", "Sub"}, {"parentListId", folder}})["id"].get<std::string>();
  for (const auto& [id, as] : std::map<std::string, std::string>{
           {inbox, "Inbox"}, {work, "Work"}, {folder, "Folder"}, {sub, "Sub"}}) {
    samples.name(id, "list:" + as);
  }
  const auto review = alice.post("/statuses", {{"name", "Review"}, {"listId", work}});
  ASSERT_EQ(review.status, 201) << review.body;
  samples.name(review.json["id"].get<std::string>(), "status:Review");
  const auto doing = statuses[1]["id"].get<std::string>();  // "In Progress", global
  const json world = {
      {"lists", samples.normal(alice.get("/lists/tree").json)},
      {"statuses", samples.normal(alice.get("/statuses").json)},
      {"workspaces", samples.normal(alice.get("/workspaces").json)},
      {"user", samples.normal(json{
                   {"id", me["id"]}, {"email", me["email"]}, {"displayName", me["displayName"]}})}};

  // Writes.
  step("POST", "/tasks", {{"id", "a"}, {"title", "Alpha"}, {"listId", work}});
  step("POST", "/tasks",
       {{"id", "b"},
        {"title", "Beta"},
        {"listId", work},
        {"dueAt", "2020-01-01T09:00:00.000Z"},
        {"contextTags", {"@Waiting", "home"}}});
  step("POST", "/tasks",
       {{"id", "c"},
        {"title", "Gamma"},
        {"listId", sub},
        {"dueAt", "2099-01-01T09:00:00.000Z"},
        {"isNextAction", true},
        {"statusId", doing}});
  step("POST", "/tasks/a/subtasks", {{"id", "a1"}, {"title", "Alpha one"}});
  step("POST", "/tasks/a/subtasks",
       {{"id", "a2"}, {"title", "Alpha two"}, {"hideUntil", "2099-01-01T00:00:00.000Z"}});
  step("POST", "/tasks", {{"id", "a"}, {"title", "Alpha again"}});
  step("POST", "/tasks", {{"id", "d"}, {"title", "Delta"}});
  step("PATCH", "/tasks/b", {{"title", "Beta two"}, {"statusId", review.json["id"]}});
  step("POST", "/tasks/a1/complete", json::object());
  step("POST", "/tasks/a1/complete", {{"completed", true}});
  step("POST", "/tasks/reorder", {{"ids", {"b", "a"}}});
  step("PATCH", "/tasks/d", {{"listId", work}});
  step("POST", "/tasks/c/subtasks", {{"id", "c1"}, {"title", "Gamma one"}});
  step("PATCH", "/tasks/c1", {{"completed", true}});
  step("DELETE", "/tasks/d");
  step("DELETE", "/tasks/d");
  step("POST", "/tasks", {{"id", "d"}, {"title", "Delta again"}});
  step("PATCH", "/tasks/d", {{"title", "Gone"}});
  step("GET", "/tasks/missing");

  // Reads.
  for (const char* query :
       {"", "?includeCompleted=true", "?includeHidden=true", "?tzOffset=0&filter=overdue",
        "?tzOffset=0&filter=upcoming", "?filter=next", "?filter=waiting",
        "?filter=completed&includeCompleted=true"}) {
    step("GET", std::string("/tasks") + query);
  }
  step("GET", "/tasks?listId=" + work);
  for (const std::string& query :
       {"?listId=" + work + "&scope=list&includeCompleted=false&includeHidden=false",
        "?listId=" + work + "&scope=list&includeCompleted=true&includeHidden=false",
        "?listId=" + work + "&scope=list&includeCompleted=false&includeHidden=true",
        "?listId=" + folder + "&scope=nested&includeCompleted=true&includeHidden=false",
        std::string("")}) {
    step("GET", "/tasks/tree" + query);
  }
  step("GET", "/tasks/a/subtree");
  step("GET", "/tasks/a");
  for (const std::string& query : {"?scope=list&listId=" + work + "&groupBy=status",
                                   "?scope=list&listId=" + work + "&groupBy=list",
                                   "?scope=nested&listId=" + folder + "&groupBy=status",
                                   "?scope=nested&listId=" + folder + "&groupBy=status_swimlane",
                                   "?scope=list&listId=" + inbox + "&groupBy=status"}) {
    step("GET", "/board" + query);
  }
  // Search: kinds, hints, open before completed, labels; every answer one the relevance of the
  // two databases' indexes orders alike.
  for (const char* query : {"gam", "%23home", "sub", "zzz"}) {
    step("GET", std::string("/search/results?q=") + query);
  }
  for (const char* query : {"wor", "fol", "tod", "%23wait", "gamma%20one"}) {
    step("GET", std::string("/search/suggest?q=") + query);
  }

  // The task editor's sections: lists, dependencies, links, comments and the history.
  step("POST", "/tasks/b/lists", {{"listId", inbox}});
  step("POST", "/tasks/b/lists", {{"listId", inbox}});
  step("PATCH", "/tasks/b/lists/" + inbox, {{"statusId", doing}});
  step("DELETE", "/tasks/b/lists/" + work);
  step("GET", "/tasks/b/lists");
  step("POST", "/tasks/b/lists", {{"listId", folder}});
  step("POST", "/tasks/a/dependencies", {{"dependsOnId", "b"}});
  step("POST", "/tasks/b/dependencies", {{"dependsOnId", "a"}});
  step("POST", "/tasks/a/dependencies", {{"dependsOnId", "a"}});
  step("GET", "/tasks/b/dependencies");
  step("GET", "/tasks/a");
  step("PATCH", "/tasks/a", {{"description", "See [[Beta two|b]], [[gamma]] and [[nobody]]"}});
  step("GET", "/tasks/a/links");
  step("GET", "/tasks/b/backlinks");
  step("GET", "/tasks/c/backlinks");
  step("GET", "/tasks/resolve?q=al&excludeId=a");
  step("GET", "/tasks/resolve?q=%20");
  step("POST", "/tasks/a/comments", {{"body", " First "}});
  step("POST", "/tasks/a/comments", {{"body", "Second"}});
  step("POST", "/tasks/a/comments", {{"body", "Reply"}, {"parentId", first_comment("a")}});
  step("POST", "/tasks/a/comments", {{"body", "   "}});
  step("DELETE", "/tasks/a/comments/" + first_comment("a"));
  step("DELETE", "/tasks/a/dependencies/b");
  step("GET", "/tasks/a/activity");
  step("GET", "/tasks/b/activity");
  step("GET", "/tasks/a1/activity");
  step("GET", "/tasks/missing/comments");

  const json answers = {{"world", world}, {"steps", steps}};
  if (const char* write = std::getenv("TUVO_WRITE_SAMPLES"); write && std::string(write) == "1") {
    std::ofstream out(TUVO_SAMPLES_COPY);
    out << answers.dump(2) << "\n";
    ASSERT_TRUE(out.good()) << "could not write " << TUVO_SAMPLES_COPY;
    return;
  }
  std::ifstream in(TUVO_SAMPLES_COPY);
  ASSERT_TRUE(in) << "missing " << TUVO_SAMPLES_COPY;
  const auto copy = json::parse(in);
  EXPECT_EQ(copy["world"], world);
  ASSERT_EQ(copy["steps"].size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(copy["steps"][i], steps[i])
        << "The service's answer differs from " << TUVO_SAMPLES_COPY
        << "; write it again with scripts/update-service-samples.";
  }
}

}  // namespace
}  // namespace tuvo::test
