// Search: the grouped results and the suggestions while typing, found through the full-text index
// the database keeps in step with every write; prefixes, diacritics, labels, ranking, and whose
// things are whose.
#include <gtest/gtest.h>

#include <map>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Checks search over HTTP: a test writes through the API, then asks for results or suggestions and
// compares what comes back. The fixture registers an account and looks up its Inbox before the
// test body runs, and its helpers create tasks and notes and send queries, reporting an unexpected
// status. The helpers percent-encode the query, so spaces, quotes and accented letters reach the
// server as typed. The last test goes below the API: it stops the server, takes the index apart
// with SQL and restarts it to see the index rebuilt.
std::string encoded(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // char may be signed, and a byte of 0x80 or more would then be negative: out of range for
    // std::isalnum and, once shifted, a negative index into kDigits.
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) != 0) {
      out += c;
    } else {
      out += '%';
      // Any other byte becomes a percent sign and two hex digits, high half first: é is the UTF-8
      // bytes C3 A9 and comes out as %C3%A9, a space as %20.
      out += kDigits[b >> 4];
      out += kDigits[b & 0x0F];
    }
  }
  return out;
}

// Keeps the order of the answer, so comparing with a list of titles checks the ranking as well as
// what was found.
std::vector<std::string> titles(const json& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item["title"]);
  return out;
}

class SearchApi : public ::testing::Test {
 protected:
  // Registering comes first: the Inbox is not created here but comes with the new account, and
  // task() needs its id.
  void SetUp() override {
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
  }

  json results(const std::string& q) {
    const auto r = alice.get("/search/results?q=" + encoded(q));
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json;
  }
  std::vector<std::string> task_titles(const std::string& q) { return titles(results(q)["tasks"]); }
  json suggestions(HttpClient& client, const std::string& q) {
    const auto r = client.get("/search/suggest?q=" + encoded(q));
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json;
  }
  // Puts the task in the Inbox unless the body names a list, so hints that show the list are
  // predictable; the copy leaves the caller's JSON as it was.
  json task(const json& body) {
    json with_list = body;
    if (!with_list.contains("listId")) with_list["listId"] = inbox;
    return create_task(alice, with_list);
  }
  json note(HttpClient& client, const json& body) {
    const auto r = client.post("/notes", body);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json;
  }

  // Declared before the client, whose initializer reads the server's origin: members are
  // initialized in the order they are declared.
  TestServer server;
  HttpClient alice{server.origin()};
  std::string inbox;
};

TEST_F(SearchApi, FindsTasksNotesListsAndGoalsByTheStartOfTheirWords) {
  task({{"title", "Plan the offsite"}, {"description", "Book a room near the café"}});
  note(alice, {{"title", "Offsite agenda"}, {"content", "# Day one\n\nA **long** walk"}});
  create_list(alice, {{"name", "Offsite 2026"}});
  ASSERT_EQ(alice.post("/goals", {{"name", "Run a great offsite"}}).status, 201);

  const auto found = results("offs");
  EXPECT_EQ(titles(found["tasks"]), std::vector<std::string>{"Plan the offsite"});
  EXPECT_EQ(titles(found["notes"]), std::vector<std::string>{"Offsite agenda"});
  EXPECT_EQ(titles(found["lists"]), std::vector<std::string>{"Offsite 2026"});
  EXPECT_EQ(titles(found["goals"]), std::vector<std::string>{"Run a great offsite"});
  EXPECT_EQ(found["tasks"][0]["hint"], "Inbox");
  // A note found by its title previews its first words as plain text.
  EXPECT_EQ(found["notes"][0]["snippet"], "Day one A long walk");

  // Words start where typed text starts: the middle of a word finds nothing.
  EXPECT_TRUE(results("ffsite")["tasks"].empty());
  // Every word must be there, in any order, in any part.
  EXPECT_EQ(task_titles("room offsite"), std::vector<std::string>{"Plan the offsite"});
  EXPECT_TRUE(results("offsite kitchen")["tasks"].empty());
}

TEST_F(SearchApi, DiacriticsAndCaseDoNotCount) {
  task({{"title", "Café crème with Zoë"}});
  task({{"title", "NAIVE plan"}});
  for (const auto* q : {"cafe", "CAFÉ", "creme", "zoe", "café crè"}) {
    EXPECT_EQ(task_titles(q), std::vector<std::string>{"Café crème with Zoë"}) << q;
  }
  EXPECT_EQ(task_titles("naïve"), std::vector<std::string>{"NAIVE plan"});
}

// Budget review is completed yet stays above the open Call the bank, whose match is in the
// description only: where the match was found is weighed before whether the task is done.
TEST_F(SearchApi, TitleMatchesComeFirstThenOpenBeforeCompleted) {
  task({{"title", "Call the bank"}, {"description", "about the budget"}});
  const auto done = task({{"title", "Budget review"}});
  task({{"title", "Budget draft"}});
  ASSERT_EQ(alice.post("/tasks/" + done["id"].get<std::string>() + "/complete").status, 200);

  const auto found = results("budg")["tasks"];
  EXPECT_EQ(titles(found),
            (std::vector<std::string>{"Budget draft", "Budget review", "Call the bank"}));
  EXPECT_EQ(found[1]["hint"], "Inbox · Completed");
  // The description's match is shown where it was found.
  EXPECT_EQ(found[2]["snippet"], "about the budget");
  EXPECT_FALSE(found[0].contains("snippet"));
}

// Both marks limit the word to labels, and #wor shows that prefixes still count there. Work out
// has the word in its title only, so it is left out.
TEST_F(SearchApi, ALabelWordFindsLabelsOnly) {
  task({{"title", "Write report"}, {"contextTags", {"work"}}});
  task({{"title", "Work out"}});
  EXPECT_EQ(task_titles("#wor"), std::vector<std::string>{"Write report"});
  EXPECT_EQ(task_titles("@work"), std::vector<std::string>{"Write report"});
  // Written plainly, a word is found in titles and labels alike.
  EXPECT_EQ(task_titles("work").size(), 2u);
}

// A search follows each write with no wait in between, so the index has to be up to date once the
// write is answered. Old words are tried as well as new ones: a document added to instead of
// replaced would still be found by them.
TEST_F(SearchApi, TheIndexFollowsEveryWrite) {
  const auto t = task({{"title", "Renew passport"}});
  const std::string id = t["id"];
  ASSERT_EQ(alice.patch("/tasks/" + id, {{"title", "Renew visa"}}).status, 200);
  EXPECT_TRUE(task_titles("passport").empty());
  EXPECT_EQ(task_titles("visa"), std::vector<std::string>{"Renew visa"});

  ASSERT_EQ(alice.patch("/tasks/" + id, {{"description", "bring photos"}}).status, 200);
  EXPECT_EQ(task_titles("photo"), std::vector<std::string>{"Renew visa"});
  ASSERT_EQ(alice.del("/tasks/" + id).status, 200);
  EXPECT_TRUE(task_titles("visa").empty());

  const auto n = note(alice, {{"title", "Garden"}, {"content", "tomatoes"}});
  const std::string note_id = n["id"];
  ASSERT_EQ(alice.patch("/notes/" + note_id, {{"content", "cucumbers"}}).status, 200);
  EXPECT_TRUE(results("tomato")["notes"].empty());
  EXPECT_EQ(titles(results("cucum")["notes"]), std::vector<std::string>{"Garden"});
  ASSERT_EQ(alice.patch("/notes/" + note_id, {{"isArchived", true}}).status, 200);
  EXPECT_EQ(results("cucum")["notes"][0]["hint"], "Archived");
  ASSERT_EQ(alice.del("/notes/" + note_id).status, 200);
  EXPECT_TRUE(results("cucum")["notes"].empty());

  // Deleting a list takes its tasks, and so their documents, with it.
  const auto trip = create_list(alice, {{"name", "Trip"}});
  task({{"title", "Pack the tent"}, {"listId", trip["id"]}});
  // The rename is a write to the list, not to the task, but the task's hint has to show the new
  // name from then on.
  ASSERT_EQ(alice.patch("/lists/" + trip["id"].get<std::string>(), {{"name", "Camping"}}).status,
            200);
  EXPECT_EQ(results("pack")["tasks"][0]["hint"], "Camping");
  EXPECT_EQ(titles(results("camp")["lists"]), std::vector<std::string>{"Camping"});
  ASSERT_EQ(alice.del("/lists/" + trip["id"].get<std::string>()).status, 200);
  EXPECT_TRUE(results("pack")["tasks"].empty());
  EXPECT_TRUE(results("camp")["lists"].empty());
}

// Bob has a task, a note, a list and a goal with the word merger, while Alice has one task, so
// each empty group in her answer is one his data would have filled.
TEST_F(SearchApi, AnotherAccountsThingsAreNeverFound) {
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  const auto bob_inbox = list_id_named(bob, "Inbox");
  create_task(bob, {{"title", "Secret merger plan"}, {"listId", bob_inbox}});
  note(bob, {{"title", "Merger notes"}, {"content", "secret numbers"}});
  create_list(bob, {{"name", "Merger"}});
  ASSERT_EQ(bob.post("/goals", {{"name", "Close the merger"}}).status, 201);
  task({{"title", "Merger of the two teams"}});

  const auto found = results("merger");
  EXPECT_EQ(titles(found["tasks"]), std::vector<std::string>{"Merger of the two teams"});
  EXPECT_TRUE(found["notes"].empty());
  EXPECT_TRUE(found["lists"].empty());
  EXPECT_TRUE(found["goals"].empty());
  EXPECT_TRUE(results("secret")["tasks"].empty());
  for (const auto& s : suggestions(alice, "merg")) {
    EXPECT_EQ(s["label"], "Merger of the two teams") << s;
  }
  // And the other way round.
  const auto bobs = bob.get("/search/results?q=merger").json;
  EXPECT_EQ(titles(bobs["tasks"]), std::vector<std::string>{"Secret merger plan"});
  EXPECT_EQ(titles(bobs["notes"]), std::vector<std::string>{"Merger notes"});
}

// The query wor matches the start of a word in each item, including the second word of Personal
// Workspace, which the test does not create itself. Folders come under the kind list, so Work and
// Workouts make the two list entries.
TEST_F(SearchApi, SuggestionsComeByKindInOrder) {
  task({{"title", "Work on the roadmap"}, {"contextTags", {"work"}}});
  note(alice, {{"title", "Working agreements"}, {"content", ""}});
  const auto folder = create_list(alice, {{"name", "Work"}, {"isFolder", true}});
  create_list(alice, {{"name", "Workouts"}, {"parentListId", folder["id"]}});

  const auto found = suggestions(alice, "wor");
  std::vector<std::string> kinds;
  std::map<std::string, json> by_label;
  // std::map tells upper case from lower, so the label work and the folder Work stay two entries.
  for (const auto& s : found) {
    kinds.push_back(s["kind"]);
    by_label[s["label"]] = s;
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"label", "workspace", "list", "list", "task", "note"}))
      << found;
  EXPECT_EQ(by_label["work"],
            json({{"kind", "label"}, {"id", "work"}, {"label", "work"}, {"hint", "1 task"}}));
  EXPECT_EQ(by_label["Personal Workspace"]["kind"], "workspace");
  EXPECT_EQ(by_label["Work"]["hint"], "Folder");
  EXPECT_FALSE(by_label["Workouts"].contains("hint"));
  EXPECT_EQ(by_label["Work on the roadmap"]["hint"], "Inbox");
  EXPECT_EQ(by_label["Working agreements"]["kind"], "note");

  const auto today = suggestions(alice, "tod");
  ASSERT_FALSE(today.empty());
  EXPECT_EQ(
      today[0],
      json({{"kind", "filter"}, {"id", "today"}, {"label", "Today"}, {"hint", "Smart filter"}}));
  EXPECT_EQ(suggestions(alice, "flag")[0]["id"], "next");
}

// Missing, empty, blank and punctuation-only queries answer alike: status 200 and the four groups,
// present but empty.
TEST_F(SearchApi, TextWithoutWordsFindsNothingAndOddInputIsHarmless) {
  task({{"title", "c++ notes"}, {"description", "say \"hi\" AND NOT 'there' OR *"}});
  for (const std::string path :
       {"/search/results", "/search/results?q=", "/search/results?q=%20%20",
        "/search/results?q=%2B%2B%22%27*%3A"}) {
    const auto r = alice.get(path);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.json, json({{"tasks", json::array()},
                            {"notes", json::array()},
                            {"lists", json::array()},
                            {"goals", json::array()}}))
        << path;
  }
  EXPECT_EQ(alice.get("/search/suggest").json, json::array());
  // The query language of neither database reaches it: quotes, operators and stars are text.
  for (const auto* q : {"\"hi\"", "AND", "NOT there", "hi OR", "c++", "say*", "'there'", "NEAR(",
                        "title:hi", "hi -say", "a & b | !c", "\\"}) {
    const auto r = alice.get("/search/results?q=" + encoded(q));
    EXPECT_EQ(r.status, 200) << q << " " << r.body;
  }
  // The quotes fall away and AND is an ordinary word, which the description contains along with
  // hi.
  EXPECT_EQ(task_titles("\"hi\" AND"), std::vector<std::string>{"c++ notes"});
  // Bytes that are not UTF-8, and a very long query, are answered too.
  EXPECT_EQ(alice.get("/search/results?q=caf%C3%28%FF").status, 200);
  EXPECT_EQ(alice.get("/search/suggest?q=" + std::string(4000, 'a')).status, 200);
}

// Covers rows of two origins: a task made through the API, whose search document is dropped with
// the tables, and a task and a note inserted by SQL while no trigger exists. Finding them after
// the restart shows that the migration indexes existing rows.
TEST_F(SearchApi, WhatWasThereBeforeTheIndexIsIndexedByItsMigration) {
  task({{"title", "Made through the interface"}});
  // The server is stopped first, so that it does not go on running against a schema that is being
  // taken apart.
  ASSERT_EQ(server.stop(), 0);
  // Back to the schema before the index, then rows written without it.
  if (server.on_postgres()) {
    // CASCADE also drops the triggers that call these functions, so they are not named one by one
    // as in the other branch.
    server.sql(
        "DROP TABLE search_documents; DROP FUNCTION tasks_search_sync() CASCADE;"
        " DROP FUNCTION notes_search_sync() CASCADE; DROP FUNCTION lists_search_sync() CASCADE;"
        " DROP FUNCTION search_fold(TEXT)");
  } else {
    server.sql(
        "DROP TRIGGER tasks_search_added; DROP TRIGGER tasks_search_changed;"
        " DROP TRIGGER tasks_search_removed; DROP TRIGGER notes_search_added;"
        " DROP TRIGGER notes_search_changed; DROP TRIGGER notes_search_removed;"
        " DROP TRIGGER lists_search_added; DROP TRIGGER lists_search_changed;"
        " DROP TRIGGER lists_search_removed; DROP TABLE search_index;"
        " DROP TABLE search_documents");
  }
  // With its row gone, version 90 counts as not yet applied and runs again when the server starts.
  server.sql("DELETE FROM schema_migrations WHERE version = 90");
  const auto owner = server.query("SELECT owner_id FROM lists WHERE id = '" + inbox + "'")[0][0];
  server.sql(
      "INSERT INTO tasks (id, owner_id, list_id, title, description, created_at, updated_at)"
      " VALUES ('old-task', '" +
      owner + "', '" + inbox +
      "', 'Older errand', 'from before', '2026-01-01T00:00:00.000Z',"
      " '2026-01-01T00:00:00.000Z');"
      " INSERT INTO notes (id, owner_id, title, title_key, content, created_at, updated_at)"
      " VALUES ('old-note', '" +
      owner +
      "', 'Older journal', 'older journal', 'errands', '2026-01-01T00:00:00.000Z',"
      " '2026-01-01T00:00:00.000Z')");
  server.restart();
  alice = HttpClient(server.origin());  // a new port
  alice.login("alice@example.com");

  const auto found = results("older");
  EXPECT_EQ(titles(found["tasks"]), std::vector<std::string>{"Older errand"});
  EXPECT_EQ(titles(found["notes"]), std::vector<std::string>{"Older journal"});
  EXPECT_EQ(task_titles("interface"), std::vector<std::string>{"Made through the interface"});
  // And the triggers are back for what comes next.
  task({{"title", "Newer errand"}});
  // Older errand was indexed by the migration and Newer errand by the triggers; the note with
  // errands in it belongs to another group and is not counted.
  EXPECT_EQ(task_titles("errand").size(), 2u);
}

}  // namespace
}  // namespace tuvo::test
