// Imports and exports: the three task applications' backups (counts, nesting, columns, subtasks,
// completion, dates and repetition as those applications write them), folders of notes (hidden
// files skipped, front matter, links between the notes, HTML made Markdown), the workspace export
// and its re-import (merge and replace, the round trip), a replace with a broken file, the size
// limit, progress, change events and the complete account export.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "support/sse_client.hpp"
#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Reads a backup from the fixtures directory, which the build supplies as a macro. A file that
// cannot be opened leaves the text empty, and json::parse throws on that, so the test fails here
// and not at some later check.
json fixture(const std::string& name) {
  std::ifstream in(std::string(TUVO_TEST_FIXTURES) + "/imports/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// Imports as one registered account, Alice, and reads the outcome back through the workspace
// export and the notes routes, so the checks see what the service stored and not just the counts
// it replied with. The map helpers fetch anew on each call; a test that changes something must
// call them again. In the maps they return, [] on an absent name adds a null entry, so absence is
// checked with count().
class ImportsApi : public ::testing::Test {
 protected:
  void SetUp() override { alice.register_user("alice@example.com"); }

  // Every task of the account, by title.
  std::map<std::string, json> tasks() {
    // Keyed by title, so two tasks of the same title would leave the later one here.
    std::map<std::string, json> out;
    const auto document = alice.get("/export.json").json;
    for (const auto& t : document["tasks"]) out[t["title"]] = t;
    return out;
  }
  // Equal names overwrite each other here, which is why the merge test, with two lists called
  // Garden, reads the lists tree instead.
  std::map<std::string, json> lists() {
    std::map<std::string, json> out;
    const auto document = alice.get("/export.json").json;
    for (const auto& l : document["lists"]) out[l["name"]] = l;
    return out;
  }
  std::map<std::string, json> statuses() {
    std::map<std::string, json> out;
    const auto document = alice.get("/export.json").json;
    for (const auto& s : document["statuses"]) out[s["name"]] = s;
    return out;
  }
  // Collects notes by title, each with its content, which is fetched note by note through its own
  // route.
  json notes() {
    json out = json::object();
    // Two rounds: the plain list, then the archived notes, so a note is found whichever state it
    // was imported in.
    for (const auto archived : {"", "?archived=true"}) {
      const auto rows = alice.get(std::string("/notes") + archived).json;
      for (const auto& row : rows) {
        out[row["title"].get<std::string>()] =
            alice.get("/notes/" + row["id"].get<std::string>()).json;
      }
    }
    return out;
  }
  // `files` is an array of objects with a path and the content as text. Nothing is wiped unless
  // the caller asks, so repeated imports in one test add up.
  HttpResult import_notes(const std::string& source, const json& files, bool wipe = false) {
    return alice.post("/import/notes", {{"source", source}, {"files", files}, {"wipe", wipe}});
  }

  // Built before `alice`, which takes its address from it, and destroyed after it.
  TestServer server;
  HttpClient alice{server.origin()};
};

// --- Task applications --------------------------------------------------------------------------

TEST_F(ImportsApi, TodoistBackupKeepsProjectsSectionsSubtasksAndRepetition) {
  // Both switches are sent explicitly: nothing is wiped and archived projects are taken in, so the
  // counts below cover the file at its fullest.
  const auto r = alice.post(
      "/import/todoist",
      {{"data", fixture("todoist-backup.json")}, {"wipe", false}, {"includeArchived", true}});
  ASSERT_EQ(r.status, 200) << r.body;
  // The whole reply is compared, so a changed or added counter fails here. Subtasks are counted
  // apart from tasks, which makes 7 stored tasks in this case.
  EXPECT_EQ(r.json, json({{"lists", 3},
                          {"sections", 2},
                          {"tasks", 6},
                          {"subtasks", 1},
                          {"completed", 2},
                          {"skippedArchived", 0},
                          {"skippedNoList", 1}}));
  auto l = lists();
  ASSERT_EQ(l.size(), 4u);  // the account's Inbox took Todoist's Inbox
  EXPECT_EQ(l["Q3 launch"]["parentListId"], l["Work"]["id"]);
  EXPECT_EQ(l["Work"]["color"], "#b8256f");
  EXPECT_EQ(l["Old house"]["isArchived"], true);

  auto s = statuses();
  // A section becomes a status column that belongs to its project's list, and the tasks in it
  // point to that status.
  EXPECT_EQ(s["Doing"]["listId"], l["Work"]["id"]);
  auto t = tasks();
  EXPECT_EQ(t["Buy Milk"]["listId"], l["Inbox"]["id"]);
  EXPECT_EQ(t["Buy Milk"]["contextTags"], json({"Food", "Errand"}));
  EXPECT_EQ(t["Buy Milk"]["effort"], 15);
  EXPECT_EQ(t["Buy Milk"]["description"], "Oat, not dairy");
  EXPECT_EQ(t["Weekly report"]["priority"], 3);
  EXPECT_EQ(t["Weekly report"]["statusId"], s["Doing"]["id"]);
  EXPECT_EQ(t["Weekly report"]["dueAt"], "2024-06-07T16:00:00.000Z");  // floating, read in UTC
  // Weekdays count from Monday as 1: 7 June 2024, the due date above, is a Friday and gives 5.
  EXPECT_EQ(t["Weekly report"]["recurrence"],
            json({{"mode", "fixed"}, {"freq", "week"}, {"interval", 1}, {"weekdays", {5}}}));
  // Only part of the text is looked for, so the description may hold more than these words.
  EXPECT_NE(t["Weekly report"]["description"].get<std::string>().find("Use the new template"),
            std::string::npos);
  EXPECT_EQ(t["Collect numbers"]["parentTaskId"], t["Weekly report"]["id"]);
  EXPECT_EQ(t["Collect numbers"]["completedAt"], "2024-05-31T08:30:00.000Z");
  EXPECT_EQ(t["Water the plants"]["dueAt"], "2024-06-03T23:59:00.000Z");  // a day: 23:59
  EXPECT_EQ(t["Water the plants"]["recurrence"],
            json({{"mode", "fixed"}, {"freq", "day"}, {"interval", 1}}));
  // "afterCompletion" counts the two weeks from the day the task is done, where "fixed" keeps to
  // the calendar.
  EXPECT_EQ(t["Review budget"]["recurrence"],
            json({{"mode", "afterCompletion"}, {"freq", "week"}, {"interval", 2}}));
  EXPECT_EQ(t["Book the venue"]["dueAt"], "2024-07-01T09:00:00.000Z");
  EXPECT_EQ(t["Buy Milk"]["createdAt"], "2024-01-03T10:00:00.000Z");
  // Deleted entries stay out of the workspace. count() looks without inserting, unlike the [] used
  // above.
  EXPECT_EQ(t.count("Deleted task"), 0u);
  EXPECT_EQ(t.count("In a deleted project"), 0u);
}

TEST_F(ImportsApi, ArchivedTodoistProjectsAreSkippedWhenNotAskedFor) {
  const auto r = alice.post("/import/todoist",
                            {{"data", fixture("todoist-backup.json")}, {"includeArchived", false}});
  ASSERT_EQ(r.status, 200) << r.body;
  // The same file with archived projects gave 3 lists and 6 tasks; one of each is now missing, and
  // skippedArchived accounts for the gap.
  EXPECT_EQ(r.json["lists"], 2);
  EXPECT_EQ(r.json["tasks"], 5);
  EXPECT_EQ(r.json["skippedArchived"], 1);
  EXPECT_EQ(lists().count("Old house"), 0u);
}

TEST_F(ImportsApi, TickTickBackupKeepsFoldersColumnsChecklistsAndDates) {
  // Sent through request() because the result depends on the time zone header: an all-day date has
  // to be placed in the caller's day.
  const auto r = alice.request(
      "POST", "/api/import/ticktick",
      json({{"data", fixture("ticktick-backup.json")}, {"wipe", false}, {"includeClosed", true}})
          .dump(),
      {"Content-Type: application/json", "x-client-id: api-tests", "x-time-zone: Europe/Berlin"});
  ASSERT_EQ(r.status, 200) << r.body;
  // The folder is counted apart from the three lists although it is stored as a list with isFolder
  // set.
  EXPECT_EQ(r.json, json({{"folders", 1},
                          {"lists", 3},
                          {"statuses", 3},
                          {"tasks", 5},
                          {"subtasks", 3},
                          {"completed", 3},
                          {"skippedClosed", 0},
                          {"skippedNoList", 1}}));
  auto l = lists();
  EXPECT_EQ(l["Personal"]["isFolder"], true);
  EXPECT_EQ(l["Home"]["parentListId"], l["Personal"]["id"]);
  EXPECT_EQ(l["Home"]["color"], "#f18181");
  EXPECT_EQ(l["2022 trip"]["isArchived"], true);
  auto t = tasks();
  auto s = statuses();
  EXPECT_EQ(t["Fix the tap"]["statusId"], s["Waiting"]["id"]);
  EXPECT_EQ(t["Fix the tap"]["priority"], 3);
  // All day on 14 June in Berlin: that day, 23:59 Berlin time (CEST).
  EXPECT_EQ(t["Fix the tap"]["dueAt"], "2024-06-14T21:59:00.000Z");
  EXPECT_EQ(t["Fix the tap"]["remindAt"], "2024-06-14T07:00:00.000Z");  // 09:00 that day
  EXPECT_EQ(t["Fix the tap"]["contextTags"], json({"diy"}));
  EXPECT_EQ(t["Buy washer"]["parentTaskId"], t["Fix the tap"]["id"]);
  // Completion is kept item by item: this one is done while the next is still open.
  EXPECT_FALSE(t["Buy washer"]["completedAt"].is_null());
  EXPECT_TRUE(t["Turn off water"]["completedAt"].is_null());
  EXPECT_EQ(t["Take out the bins"]["dueAt"], "2024-06-11T18:00:00.000Z");
  // The reminder lies half an hour before the due time, 17:30 against 18:00.
  EXPECT_EQ(t["Take out the bins"]["remindAt"], "2024-06-11T17:30:00.000Z");
  // Two weekdays in a single rule: with Monday as 1, these are Tuesday and Friday, and the due
  // date, 11 June 2024, is a Tuesday.
  EXPECT_EQ(t["Take out the bins"]["recurrence"],
            json({{"mode", "fixed"}, {"freq", "week"}, {"interval", 1}, {"weekdays", {2, 5}}}));
  EXPECT_EQ(t["Call the dentist"]["listId"], l["Inbox"]["id"]);
  EXPECT_EQ(t["Call the dentist"]["recurrence"],
            json({{"mode", "afterCompletion"}, {"freq", "month"}, {"interval", 6}}));
  EXPECT_EQ(t["Finish Dune"]["completedAt"], "2024-05-20T19:00:00.000Z");
  EXPECT_EQ(t["Notes on chapter 3"]["parentTaskId"], t["Finish Dune"]["id"]);
  EXPECT_EQ(t.count("Orphan"), 0u);
}

TEST_F(ImportsApi, MicrosoftTodoListsKeepStepsAndSanitiseHtmlBodies) {
  const auto r = alice.post("/import/microsoft-todo",
                            {{"data", fixture("microsoft-todo.json")}, {"wipe", false}});
  ASSERT_EQ(r.status, 200) << r.body;
  // One list is counted although two exist afterwards, because the account's own Inbox was there
  // before and is not counted as imported.
  EXPECT_EQ(
      r.json,
      json({{"lists", 1}, {"tasks", 3}, {"subtasks", 2}, {"completed", 2}, {"skippedNoList", 0}}));
  auto l = lists();
  EXPECT_EQ(l.size(), 2u);
  auto t = tasks();
  EXPECT_EQ(t["Renew passport"]["listId"], l["Inbox"]["id"]);
  // Bold text from the HTML body has to arrive as Markdown, not as tags.
  EXPECT_EQ(t["Renew passport"]["description"], "Needs **two** photos");
  EXPECT_EQ(t["Renew passport"]["priority"], 3);
  // A due date without a time lands on 23:59 of its day, as in the other two imports; here that is
  // in UTC.
  EXPECT_EQ(t["Renew passport"]["dueAt"], "2024-06-20T23:59:00.000Z");
  EXPECT_EQ(t["Renew passport"]["remindAt"], "2024-06-19T08:00:00.000Z");
  EXPECT_EQ(t["Renew passport"]["contextTags"], json({"Admin"}));
  EXPECT_EQ(t["Take photos"]["parentTaskId"], t["Renew passport"]["id"]);
  EXPECT_EQ(t["Take photos"]["completedAt"], "2024-04-03T10:00:00.000Z");
  EXPECT_TRUE(t["Fill in the form"]["completedAt"].is_null());
  EXPECT_EQ(t["Pay rent"]["completedAt"], "2024-05-01T00:00:00.000Z");
  EXPECT_EQ(t["Pay rent"]["recurrence"],
            json({{"mode", "fixed"}, {"freq", "month"}, {"interval", 1}}));
  EXPECT_EQ(t["Eggs"]["listId"], l["Groceries"]["id"]);
  EXPECT_EQ(t["Eggs"]["priority"], 1);
  EXPECT_EQ(t["Eggs"]["description"], "Free range");
  // Monday and Thursday, in the same numbering as the other importers use.
  EXPECT_EQ(t["Eggs"]["recurrence"],
            json({{"mode", "fixed"}, {"freq", "week"}, {"interval", 1}, {"weekdays", {1, 4}}}));
}

TEST_F(ImportsApi, FilesThatAreNotTheBackupAreRefusedWithTheReason) {
  struct Case {
    const char* path;
    json body;
    const char* code;
  };
  // The code separates three stages. A field that is absent is missing; one of the wrong type or
  // outside its allowed names is invalid; a well-formed object that does not look like that
  // application's backup is INVALID_IMPORT. In the last row the extra braces make `files` an array
  // with one object in it.
  const std::vector<Case> cases = {
      {"/import/todoist", {{"data", {{"hello", 1}}}}, "INVALID_IMPORT"},
      {"/import/ticktick", {{"data", {{"hello", 1}}}}, "INVALID_IMPORT"},
      {"/import/microsoft-todo", {{"data", {{"hello", 1}}}}, "INVALID_IMPORT"},
      {"/import/todoist", {{"data", "text"}}, "INVALID_FIELD"},
      {"/import/todoist", json::object(), "MISSING_FIELD"},
      {"/import.json", {{"data", {{"lists", json::array()}}}, {"mode", "both"}}, "INVALID_FIELD"},
      {"/import/notes", {{"source", "evernote"}, {"files", json::array()}}, "INVALID_FIELD"},
      {"/import/notes", {{"source", "obsidian"}, {"files", {{{"path", 1}}}}}, "INVALID_FIELD"},
  };
  for (const auto& c : cases) {
    const auto r = alice.post(c.path, c.body);
    EXPECT_EQ(r.status, 400) << c.path << " " << c.body.dump();
    EXPECT_EQ(r.error_code(), c.code) << c.path << " " << r.body;
    EXPECT_FALSE(r.error_message().empty());
  }
}

// --- Replacing ----------------------------------------------------------------------------------

TEST_F(ImportsApi, ReplacingWithABrokenFileLeavesTheWorkspaceAsItWas) {
  const auto work = create_list(alice, {{"name", "Work"}});
  create_task(alice, {{"title", "Keep me"}, {"listId", work["id"]}});
  // The full export serves as the snapshot, so a lost list, task or status shows up and not just
  // the one task named here.
  const auto before = alice.get("/export.json").json;
  auto broken = fixture("todoist-backup.json");
  // The rest of the backup is intact, so it is recognised as one and fails on this single cycle.
  // With wipe set, that must not cost the user the old data.
  broken["items"][2]["parent_id"] = broken["items"][2]["id"];  // a task inside itself
  // Three ways to fail while asking for a replacement: a cycle between tasks, a file that is no
  // backup at all, and a workspace file whose list has an empty name.
  for (const auto& [path, body] : std::vector<std::pair<std::string, json>>{
           {"/import/todoist", {{"data", broken}, {"wipe", true}, {"includeArchived", true}}},
           {"/import/ticktick", {{"data", {{"nothing", true}}}, {"wipe", true}}},
           {"/import.json",
            {{"data", {{"lists", {{{"id", "a"}, {"name", ""}}}}}}, {"mode", "replace"}}}}) {
    const auto r = alice.post(path, body);
    EXPECT_EQ(r.status, 400) << path << " " << r.body;
  }
  auto after = alice.get("/export.json").json;
  // The export time differs between any two exports, so it is evened out before the documents are
  // compared.
  after["exportedAt"] = before["exportedAt"];
  EXPECT_EQ(after, before);
}

TEST_F(ImportsApi, ReplacingWithABackupStartsFromItAlone) {
  const auto work = create_list(alice, {{"name", "Old list"}});
  create_task(alice, {{"title", "Old task"}, {"listId", work["id"]}});
  const auto r = alice.post("/import/microsoft-todo",
                            {{"data", fixture("microsoft-todo.json")}, {"wipe", true}});
  ASSERT_EQ(r.status, 200) << r.body;
  auto l = lists();
  EXPECT_EQ(l.count("Old list"), 0u);
  EXPECT_EQ(tasks().count("Old task"), 0u);
  EXPECT_EQ(l.size(), 2u);  // Inbox and Groceries
  // The import's three tasks and two subtasks, as counted in the test of that backup above;
  // nothing from before is left.
  EXPECT_EQ(tasks().size(), 5u);
}

// --- The workspace export -----------------------------------------------------------------------

// The document with every id replaced by its place of first appearance, and the export time left
// out: two exports of the same workspace compare equal, whoever minted the ids.
json without_ids(json document) {
  std::map<std::string, std::string> names;
  const auto name_of = [&](const json& id) -> json {
    // A null reference, for instance of a list without a parent, stays null and uses up no number.
    if (!id.is_string()) return id;
    auto [it, added] = names.emplace(id.get<std::string>(), "");
    // The entry is already in the map when its size is read, so the first id becomes "#1" and not
    // "#0".
    if (added) it->second = "#" + std::to_string(names.size());
    return it->second;
  };
  document.erase("exportedAt");
  // The records' own ids are named before any reference is looked at, so a number gives the
  // record's place in the document: with four lists they are #1 to #4, and the first status is #5.
  // A list may then name a parent that comes after it without changing the numbering.
  for (auto& l : document["lists"]) l["id"] = name_of(l["id"]);
  for (auto& s : document["statuses"]) s["id"] = name_of(s["id"]);
  for (auto& t : document["tasks"]) t["id"] = name_of(t["id"]);
  for (auto& l : document["lists"]) l["parentListId"] = name_of(l["parentListId"]);
  for (auto& s : document["statuses"]) s["listId"] = name_of(s["listId"]);
  for (auto& t : document["tasks"]) {
    // Reading a key that a task lacks adds it as null, so an absent reference and a null one
    // compare equal.
    for (const auto* key : {"listId", "parentTaskId", "statusId"}) t[key] = name_of(t[key]);
  }
  return document;
}

TEST_F(ImportsApi, ExportImportExportGivesTheSameWorkspace) {
  const auto first = alice.post(
      "/import/todoist", {{"data", fixture("todoist-backup.json")}, {"includeArchived", true}});
  ASSERT_EQ(first.status, 200) << first.body;
  // Adds a folder, a list inside it and a colour of its own, so the round trip covers these
  // besides what the backup brings.
  const auto folder = create_list(alice, {{"name", "Areas"}, {"isFolder", true}});
  create_list(alice, {{"name", "Health"}, {"parentListId", folder["id"]}, {"color", "#112233"}});
  alice.get("/statuses");  // the default columns
  const auto exported = alice.get("/export.json");
  ASSERT_EQ(exported.status, 200);
  EXPECT_NE(exported.header("content-disposition").value_or("").find("attachment"),
            std::string::npos);
  EXPECT_EQ(exported.json["format"], "tuvo-workspace");

  HttpClient bob{server.origin()};
  bob.register_user("bob@example.com");
  // Bob's account is new and its ids differ from Alice's, so the file's references have to be
  // carried over to whatever ids his records get.
  const auto r = bob.post("/import.json", {{"data", exported.json}, {"mode", "replace"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["lists"], exported.json["lists"].size());
  EXPECT_EQ(r.json["statuses"], exported.json["statuses"].size());
  EXPECT_EQ(r.json["tasks"], exported.json["tasks"].size());
  const auto again = bob.get("/export.json").json;
  // Arrays are compared in order, so the order of lists, statuses and tasks has to survive the
  // trip too.
  EXPECT_EQ(without_ids(again), without_ids(exported.json));

  // Alice replaces her own workspace with her export: the same again.
  ASSERT_EQ(alice.post("/import.json", {{"data", exported.json}, {"mode", "replace"}}).status, 200);
  // This time the ids in the file are those of records already in the account, which the
  // replacement has to cope with.
  EXPECT_EQ(without_ids(alice.get("/export.json").json), without_ids(exported.json));
}

TEST_F(ImportsApi, MergingAWorkspaceExportAddsBesideTheExistingLists) {
  create_list(alice, {{"name", "Mine"}});
  // Asking for the statuses creates the default columns. Both accounts do so, which sets up the
  // clash that the last check is about.
  alice.get("/statuses");
  HttpClient bob{server.origin()};
  bob.register_user("bob@example.com");
  const auto garden = create_list(bob, {{"name", "Garden"}});
  create_task(bob, {{"title", "Plant roses"}, {"listId", garden["id"]}});
  bob.get("/statuses");
  const auto exported = bob.get("/export.json").json;

  // Merging twice shows what is matched and what is added: an ordinary list is added again each
  // time, while the Inbox and the global columns are matched with those already there.
  for (int i = 0; i < 2; ++i) {
    const auto r = alice.post("/import.json", {{"data", exported}, {"mode", "merge"}});
    ASSERT_EQ(r.status, 200) << r.body;
  }
  std::vector<std::string> names;
  const auto tree = alice.get("/lists/tree").json;
  for (const auto& l : tree) names.push_back(l["name"]);
  // Bob's Inbox went into Alice's Inbox, both times, with its tasks.
  EXPECT_EQ(names, (std::vector<std::string>{"Inbox", "Mine", "Garden", "Garden"}));
  // The global columns of the same meaning were not added twice.
  int todo = 0;
  const auto all = alice.get("/statuses").json;
  // The comparison adds 1 when it is true. Without matching, Alice's own column and the two merged
  // ones would make 3.
  for (const auto& s : all) todo += s["name"] == "To Do";
  EXPECT_EQ(todo, 1);
}

TEST_F(ImportsApi, AWorkspaceFileWithBrokenEntriesNamesTheEntry) {
  struct Case {
    json data;
    // Part of the message the user should see. It is searched for and not compared in full, so the
    // wording around it may change.
    const char* words;
  };
  // Entries are numbered from 1 in the messages, so the first task is "task 1". The other cases
  // refer to a list that is not in the file, put two lists inside each other, place a task
  // directly in a folder, and name a foreign format over an otherwise plain document.
  const std::vector<Case> cases = {
      {{{"tasks", {{{"id", "t"}, {"title", "A"}, {"listId", "nope"}}}}}, "list the file lacks"},
      {{{"tasks", {{{"id", "t"}, {"title", "A"}, {"priority", 9}}}}}, "task 1"},
      {{{"lists",
         {{{"id", "a"}, {"name", "A"}, {"parentListId", "b"}},
          {{"id", "b"}, {"name", "B"}, {"parentListId", "a"}}}}},
       "nested inside itself"},
      {{{"lists", {{{"id", "f"}, {"name", "F"}, {"isFolder", true}}}},
        {"tasks", {{{"id", "t"}, {"title", "A"}, {"listId", "f"}}}}},
       "folder"},
      {{{"format", "something-else"}, {"lists", json::array()}}, "not a workspace export"},
  };
  for (const auto& c : cases) {
    const auto r = alice.post("/import.json", {{"data", c.data}, {"mode", "merge"}});
    EXPECT_EQ(r.status, 400) << c.data.dump();
    EXPECT_NE(r.error_message().find(c.words), std::string::npos) << r.error_message();
  }
}

// --- Notes --------------------------------------------------------------------------------------

TEST_F(ImportsApi, AnObsidianVaultImportsItsNotesAndLinksAndSkipsTheRest) {
  // The Garden note packs the link forms together: a plain link, a path with its own label, an
  // embedded image and a link inside code. Roses adds a link to a heading and one to an alias from
  // Garden's front matter.
  const json files = {
      {{"path", ".obsidian/app.json"}, {"content", "{}"}},
      {{"path", ".obsidian/plugins/x/main.js"}, {"content", "alert(1)"}},
      {{"path", "Projects/Garden.md"},
       {"content",
        "---\ntags: [home, outdoor]\naliases: [Yard]\ncreated: 2023-04-01\n---\n"
        "# Garden\nSee [[Roses]] and [[Journal/2024/May|May notes]] #seasonal\n"
        "![[plan.png]]\n`[[not a link]]`"}},
      {{"path", "Projects/Roses.md"}, {"content", "Back to [[Garden#Beds]] or the [[Yard]]."}},
      {{"path", "Journal/2024/May.md"}, {"content", "Planted [[Roses]]. Missing: [[Nowhere]]"}},
      {{"path", "Projects/plan.png"}, {"content", ""}},
      {{"path", "Canvas.canvas"}, {"content", "{}"}},
  };
  const auto r = import_notes("obsidian", files);
  ASSERT_EQ(r.status, 200) << r.body;
  // Skipped are the two files under the hidden directory, the image and the canvas. Three folders
  // come from two paths, because Journal counts as well as Journal/2024 inside it.
  EXPECT_EQ(r.json, json({{"notes", 3}, {"folders", 3}, {"skipped", 4}}));
  const auto n = notes();
  // The test has to stop here if the note is absent: `n` is const, and nlohmann's [] must not be
  // used on a const object with a key it lacks.
  ASSERT_TRUE(n.contains("Garden")) << n.dump();
  const auto& garden = n["Garden"];
  EXPECT_EQ(garden["folder"], "Projects");
  // Tags from the front matter come first, then the one written as #seasonal in the text, which
  // also stays in the text.
  EXPECT_EQ(garden["contextTags"], json({"home", "outdoor", "seasonal"}));
  EXPECT_EQ(garden["updatedAt"], "2023-04-01T23:59:00.000Z");  // the date it carries
  const std::string may_id = n["May"]["id"];
  const std::string garden_id = garden["id"];
  // A link that already names the note's title stays as it is. One that used a path gets the form
  // label, bar, note id, so it still finds May. The embedded image turns into a remark, and the
  // text in backticks is not treated as a link.
  EXPECT_EQ(garden["content"], "# Garden\nSee [[Roses]] and [[May notes|" + may_id +
                                   "]] #seasonal\n*(attachment not imported: plan.png)*\n"
                                   "`[[not a link]]`");
  // The heading moves behind a ">" in the label, and the alias Yard resolves to Garden's id.
  EXPECT_EQ(n["Roses"]["content"],
            "Back to [[Garden > Beds|" + garden_id + "]] or the [[Yard|" + garden_id + "]].");
  EXPECT_EQ(n["May"]["folder"], "Journal/2024");
  // A link to a note that is not in the import stays as written, without an id.
  EXPECT_EQ(n["May"]["content"], "Planted [[Roses]]. Missing: [[Nowhere]]");
}

TEST_F(ImportsApi, AppleAndOneNoteFilesBecomeMarkdownNotes) {
  const json apple = {
      {{"path", "Recipes/Pancakes.md"}, {"content", "Pancakes\n\nFlour, eggs, **milk**"}},
      {{"path", "Recipes/Pancakes (1).txt"}, {"content", "Second version"}},
      {{"path", ".DS_Store"}, {"content", ""}},
      {{"path", "__MACOSX/Recipes/._Pancakes.md"}, {"content", ""}},
  };
  auto r = import_notes("apple", apple);
  ASSERT_EQ(r.status, 200) << r.body;
  // The two skipped entries are the hidden file and the one under __MACOSX, which is left out
  // although its name ends in .md.
  EXPECT_EQ(r.json, json({{"notes", 2}, {"folders", 1}, {"skipped", 2}}));
  const json onenote = {
      {{"path", "Meeting.html"},
       {"content",
        "<html><head><title>Team meeting</title><style>p{}</style></head><body>"
        "<h1>Agenda</h1><p onclick=\"x()\">Discuss <i>roadmap</i> &amp; <a "
        "href=\"javascript:alert(1)\">budget</a></p><ul><li>One</li><li>Two<ul><li>Deep</li>"
        "</ul></li></ul><p><a href=\"https://example.com/a b\">site</a> "
        "<img src=\"data:image/png;base64,AAAA\" alt=\"chart\"></p><script>steal()</script>"
        "</body></html>"}},
  };
  r = import_notes("onenote", onenote);
  ASSERT_EQ(r.status, 200) << r.body;
  const auto n = notes();
  // The file's first line repeated its name, which is already the title, so it is dropped from the
  // content.
  EXPECT_EQ(n["Pancakes"]["content"], "Flour, eggs, **milk**");
  EXPECT_EQ(n["Pancakes (1)"]["content"], "Second version");
  // The title comes from the page's title element and not from the file name, which would give
  // "Meeting".
  ASSERT_TRUE(n.contains("Team meeting")) << n.dump();
  // Scripts, styles and event attributes disappear. The link with a script for its target keeps
  // its text and loses the link, while the ordinary one stays, with the space in its address
  // escaped. Nested items are indented by two spaces, and the inline image becomes a remark with
  // its alternative text.
  EXPECT_EQ(n["Team meeting"]["content"],
            "# Agenda\n\nDiscuss *roadmap* & budget\n\n- One\n- Two\n  - Deep\n\n"
            "[site](https://example.com/a%20b) *(attachment not imported: chart)*");
}

TEST_F(ImportsApi, ReplacingNotesDeletesTheOldOnesOnlyWhenTheImportWorks) {
  alice.post("/notes", {{"title", "Old"}, {"content", "x"}});
  // The request asks for a wipe, but `files` is text where an array belongs, so it is refused and
  // the old note must still be there.
  auto r = alice.post("/import/notes", {{"source", "obsidian"}, {"files", "nope"}, {"wipe", true}});
  EXPECT_EQ(r.status, 400);
  EXPECT_TRUE(notes().contains("Old"));
  // The same wipe with a usable file: now the old note goes and the new one takes its place.
  r = import_notes("obsidian", {{{"path", "New.md"}, {"content", "y"}}}, true);
  ASSERT_EQ(r.status, 200) << r.body;
  const auto n = notes();
  EXPECT_FALSE(n.contains("Old"));
  EXPECT_TRUE(n.contains("New"));
}

// --- Limits, progress, events, the account export ----------------------------------------------

TEST(ImportsLimit, AFileAboveTheImportLimitIsRefusedWith413) {
  // The limit is a start option, so this test runs its own server instead of the fixture's. At
  // 4096 bytes, a note of 8000 characters is already too large, which keeps the test small.
  TestServer server(with_args({"--import-limit", "4096"}));
  HttpClient alice(server.origin());
  alice.register_user("alice@example.com");
  const auto r = alice.post("/import/notes",
                            {{"source", "obsidian"},
                             {"files", {{{"path", "a.md"}, {"content", std::string(8000, 'x')}}}}});
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(r.error_code(), "PAYLOAD_TOO_LARGE");
  EXPECT_NE(r.error_message().find("too large to import"), std::string::npos) << r.body;
  // Other writes keep the ordinary limit.
  EXPECT_EQ(alice.post("/notes", {{"title", "Fine"}, {"content", std::string(8000, 'x')}}).status,
            201);
}

TEST_F(ImportsApi, AnImportNamedByTheClientReportsItsProgress) {
  // Before the import starts, its name is unknown and gives 404, so the later 200 must come from
  // this import.
  EXPECT_EQ(alice.get("/imports/abc-123/progress").status, 404);
  // The client picks the name and sends it in a header, so it can ask for the progress without
  // waiting for the import's reply.
  const auto r = alice.request(
      "POST", "/api/import/todoist", json({{"data", fixture("todoist-backup.json")}}).dump(),
      {"Content-Type: application/json", "x-client-id: api-tests", "x-import-id: abc-123"});
  ASSERT_EQ(r.status, 200) << r.body;
  const auto progress = alice.get("/imports/abc-123/progress");
  ASSERT_EQ(progress.status, 200) << progress.body;
  // The record outlives the import: it can still be read after the reply, with done equal to the
  // total.
  EXPECT_EQ(progress.json, json({{"phase", "done"}, {"done", 6}, {"total", 6}}));
  HttpClient bob{server.origin()};
  bob.register_user("bob@example.com");
  EXPECT_EQ(bob.get("/imports/abc-123/progress").status, 404);  // another account's import
}

TEST_F(ImportsApi, ImportsTellTheAccountsWindows) {
  SseClient stream(server.origin(), *alice.session);
  ASSERT_TRUE(stream.wait_until_open());
  ASSERT_EQ(alice.post("/import/microsoft-todo", {{"data", fixture("microsoft-todo.json")}}).status,
            200);
  // One import writes three kinds of record, and a window that shows just one of them needs to
  // hear of its own kind.
  for (const auto* scope : {"lists", "tasks", "statuses"}) {
    EXPECT_TRUE(stream.wait_for_event([&](const json& e) { return e["scope"] == scope; })) << scope;
  }
  ASSERT_EQ(import_notes("obsidian", {{{"path", "A.md"}, {"content", "a"}}}).status, 200);
  EXPECT_TRUE(stream.wait_for_event([](const json& e) { return e["scope"] == "notes"; }));
}

TEST_F(ImportsApi, TheAccountExportHoldsEveryPartAndNoSecrets) {
  // The %3A in the path is an encoded colon, so the preference comes back under
  // "tasklist:settings" below.
  alice.put("/preferences/tasklist%3Asettings", {{"value", {{"theme", "dark"}}}});
  alice.post("/notes", {{"title", "Diary"}, {"content", "secret thoughts"}});
  create_task(alice, {{"title", "Task one"}});
  const auto r = alice.get("/account-export.json");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_NE(r.header("content-disposition").value_or("").find("tuvo-account-"), std::string::npos);
  // The reply is kept whole because the checks further down search its raw text as well as this
  // parsed form.
  const auto& d = r.json;
  EXPECT_EQ(d["format"], "tuvo-account");
  EXPECT_EQ(d["account"]["email"], "alice@example.com");
  EXPECT_EQ(d["account"]["hasPassword"], true);
  EXPECT_EQ(d["preferences"]["tasklist:settings"], json({{"theme", "dark"}}));
  EXPECT_EQ(d["notes"][0]["content"], "secret thoughts");
  EXPECT_EQ(d["workspace"]["tasks"][0]["title"], "Task one");
  EXPECT_EQ(d["workspaces"][0]["name"], "Personal Workspace");
  EXPECT_FALSE(d["sessions"].empty());
  // These parts hold little or nothing for a new account; their keys have to be present all the
  // same.
  for (const auto* key : {"identities", "taskTypes", "listViews", "attachments", "timeEntries",
                          "focusTimer", "calendar", "taskSettings"}) {
    EXPECT_TRUE(d.contains(key)) << key;
  }
  // The raw body is searched, so a leak at any depth is found: the name of the hash field, the
  // name with which an encoded Argon2 hash begins, and the value of the session in use.
  EXPECT_EQ(r.body.find("password_hash"), std::string::npos);
  EXPECT_EQ(r.body.find("argon2"), std::string::npos);
  EXPECT_EQ(r.body.find(*alice.session), std::string::npos);
  // Its workspace part imports like a workspace export.
  HttpClient bob{server.origin()};
  bob.register_user("bob@example.com");
  // The complete account document is sent, not just its workspace part, so the import has to
  // accept this format too and find the workspace inside it.
  const auto imported = bob.post("/import.json", {{"data", d}, {"mode", "merge"}});
  ASSERT_EQ(imported.status, 200) << imported.body;
  EXPECT_EQ(imported.json["tasks"], 1);
}

}  // namespace
}  // namespace tuvo::test
