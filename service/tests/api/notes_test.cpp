// Notes: the vault list and its filters, create and save (with versions), titles and the links
// that follow a rename, folder operations, labels shared with tasks, exports, and whose notes
// are whose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own server and with alice
// as its one registered user. The helpers go through the HTTP API in her session.
class NotesApi : public ::testing::Test {
 protected:
  void SetUp() override { alice.register_user("alice@example.com"); }

  // Returns the note as it was at creation. Later saves do not update this copy, so tests use it
  // for the id and call read() for the current state. EXPECT is used because ASSERT cannot return
  // from a function with a result.
  json note(const json& body) {
    auto r = alice.post("/notes", body);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json;
  }
  json read(const json& n) { return alice.get("/notes/" + n["id"].get<std::string>()).json; }
  // Hands back the whole response without checking it, since several tests expect a 400 or 409
  // here.
  HttpResult patch(const json& n, const json& body) {
    return alice.patch("/notes/" + n["id"].get<std::string>(), body);
  }
  // query carries its own "?". Titles are sorted so that expectations do not depend on the order
  // of the list, and kept in a vector so that a repeated title would still show.
  std::vector<std::string> titles(const std::string& query = "") {
    std::vector<std::string> out;
    for (const auto& s : alice.get("/notes" + query).json) out.push_back(s["title"]);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Maps title to folder. Notes with the same title would overwrite each other, so tests that use
  // it need distinct titles.
  std::map<std::string, std::string> folders() {
    std::map<std::string, std::string> out;
    // The plain list leaves out archived notes, so a second request is needed to cover them.
    for (const auto& archived : {"", "?archived=true"}) {
      for (const auto& s : alice.get(std::string("/notes") + archived).json) {
        out[s["title"]] = s["folder"];
      }
    }
    return out;
  }

  // Must stay above alice, whose initialiser asks the server for its origin.
  TestServer server;
  HttpClient alice{server.origin()};
};

TEST_F(NotesApi, CreateGivesUntitledTitlesAndTheRecordsFields) {
  const auto first = note({{"title", ""}, {"content", ""}});
  const auto second = note({{"title", ""}, {"content", ""}});
  // An empty title is replaced by a numbered one, and the number moves on while the earlier name
  // is taken.
  EXPECT_EQ(first["title"], "Untitled 1");
  EXPECT_EQ(second["title"], "Untitled 2");
  for (const auto* key : {"id", "title", "folder", "contextTags", "workspaceId", "shared",
                          "content", "updatedAt", "isArchived", "access", "sharedBy", "version"}) {
    EXPECT_TRUE(first.contains(key)) << key;
  }
  EXPECT_EQ(first["access"], "owner");
  EXPECT_EQ(first["shared"], false);
  EXPECT_EQ(first["version"], 1);
  EXPECT_TRUE(first["workspaceId"].is_null());

  note({{"title", "Plan"},
        {"content", "# Plan\n\n- buy **milk**"},
        {"folder", " Work / Q1 "},
        {"contextTags", {"b", "a", "b"}}});
  const auto rows = alice.get("/notes").json;
  const auto plan =
      std::find_if(rows.begin(), rows.end(), [](auto& r) { return r["title"] == "Plan"; });
  ASSERT_NE(plan, rows.end());
  // The excerpt drops Markdown marks and joins lines with single spaces: "# Plan", a blank line
  // and "- buy **milk**" become "Plan buy milk".
  EXPECT_EQ((*plan)["excerpt"], "Plan buy milk");
  // Spaces around each path segment are trimmed, so " Work / Q1 " is stored as "Work/Q1".
  EXPECT_EQ((*plan)["folder"], "Work/Q1");
  // A repeated label is dropped and first-seen order is kept: b, a, b gives b, a rather than a
  // sorted list.
  EXPECT_EQ((*plan)["contextTags"], json({"b", "a"}));
  // List rows carry the excerpt instead of the full text; the content comes from reading a single
  // note.
  EXPECT_FALSE(plan->contains("content"));
}

TEST_F(NotesApi, TheListFiltersByFolderLabelTextArchiveAndBlankness) {
  note({{"title", "Plan"},
        {"content", "quarterly goals"},
        {"folder", "Work"},
        {"contextTags", {"Focus"}}});
  note({{"title", "Deep"}, {"content", "nested"}, {"folder", "Work/Projects"}});
  // Shares its first letters with Work without being inside it, so a folder filter that compared
  // bare prefixes would wrongly include it. The percent sign serves the literal search below.
  note({{"title", "Workshop"}, {"content", "50% off"}, {"folder", "Workshop"}});
  // Holds nothing but Markdown marks, which the empty filter counts as blank.
  note({{"title", "Blank"}, {"content", "# - []"}});
  // Also contains "goals", so the search for GOALS shows that archived notes stay out unless asked
  // for.
  const auto gone = note({{"title", "Old"}, {"content", "goals"}});
  ASSERT_EQ(patch(gone, {{"isArchived", true}}).status, 200);

  // %25 decodes to a percent sign. Both it and "_" are SQL LIKE wildcards, so they must be matched
  // literally: unescaped, "_" would return every active note instead of none. Searching "work"
  // finds Workshop by its title but not Plan or Deep, whose match is in the folder alone. Label
  // and text matching ignore case.
  const struct {
    std::string query;
    std::vector<std::string> titles;
  } cases[] = {
      {"", {"Blank", "Deep", "Plan", "Workshop"}},
      {"?folder=Work", {"Deep", "Plan"}},
      {"?label=focus", {"Plan"}},
      {"?q=GOALS", {"Plan"}},
      {"?q=work", {"Workshop"}},
      {"?q=50%25", {"Workshop"}},
      {"?q=_", {}},
      {"?archived=true", {"Old"}},
      {"?empty=true", {"Blank"}},
  };
  for (const auto& c : cases) EXPECT_EQ(titles(c.query), c.titles) << c.query;
}

TEST_F(NotesApi, ASaveBasedOnAnOlderVersionIsRefusedWithTheCurrentNote) {
  const auto n = note({{"title", "Shared"}, {"content", "one"}});
  // The base equals the current version, so the save applies and moves the note from 1 to 2.
  auto saved = patch(n, {{"content", "two"}, {"baseVersion", 1}});
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(saved.json["version"], 2);

  // Still based on version 1 while the note is at 2. The 409 carries the current note in its
  // details, so a client can reconcile without another request.
  const auto stale = patch(n, {{"content", "three"}, {"baseVersion", 1}});
  EXPECT_EQ(stale.status, 409);
  EXPECT_EQ(stale.error_code(), "NOTE_CONFLICT");
  EXPECT_EQ(stale.json["error"]["details"]["note"]["content"], "two");
  EXPECT_EQ(stale.json["error"]["details"]["note"]["version"], 2);
  EXPECT_EQ(read(n)["content"], "two");

  // Without a base version (a folder move replayed from a queue) the save applies.
  EXPECT_EQ(patch(n, {{"folder", "Later"}}).json["version"], 3);
  // Saving what is already there changes nothing, not even the version.
  EXPECT_EQ(patch(n, {{"folder", "Later"}, {"baseVersion", 3}}).json["version"], 3);
  // A base version that is not a number is a bad request, not treated as a missing one.
  EXPECT_EQ(patch(n, {{"baseVersion", "x"}}).status, 400);
}

TEST_F(NotesApi, RenamingANoteKeepsTheLinksToIt) {
  const auto plan = note({{"title", "Plan"}, {"content", ""}});
  // Two kinds of link: [[plan]] goes by title, ignoring case, while in [[Plan|x]] the part after
  // the bar is an id. As x is not this note's id, that link must survive each rename untouched.
  const auto notes = note({{"title", "Notes"}, {"content", "see [[plan]] and [[Plan|x]]"}});
  const auto pinned = note(
      {{"title", "Pinned"}, {"content", "by id [[Plan|" + plan["id"].get<std::string>() + "]]"}});

  ASSERT_EQ(patch(plan, {{"title", "Roadmap"}}).status, 200);
  EXPECT_EQ(read(notes)["content"], "see [[Roadmap]] and [[Plan|x]]");
  // Rewriting a link counts as a save of the linking note, so an edit based on its version 1 would
  // now conflict.
  EXPECT_EQ(read(notes)["version"], 2);
  EXPECT_EQ(read(pinned)["version"], 1) << "a link by id needs no change";

  // The new title is taken by another note too: the link names the id.
  note({{"title", "Ideas"}, {"content", ""}});
  // With two notes called Ideas, a title alone would be ambiguous, so the rewritten link adds the
  // id after the bar.
  ASSERT_EQ(patch(plan, {{"title", "Ideas"}}).status, 200);
  EXPECT_EQ(read(notes)["content"],
            "see [[Ideas|" + plan["id"].get<std::string>() + "]] and [[Plan|x]]");

  // While another note keeps the old title, the title links are that note's.
  const auto a = note({{"title", "Twin"}, {"content", ""}});
  note({{"title", "Twin"}, {"content", ""}});
  const auto linker = note({{"title", "Linker"}, {"content", "[[Twin]]"}});
  // The other Twin still answers to the old title, so [[Twin]] must not follow the renamed note.
  ASSERT_EQ(patch(a, {{"title", "Single"}}).status, 200);
  EXPECT_EQ(read(linker)["content"], "[[Twin]]");
}

TEST_F(NotesApi, FolderOperationsApplyToEveryNoteAtOrUnderThePath) {
  note({{"title", "P"}, {"content", ""}, {"folder", "Work/Projects"}});
  note({{"title", "Q"}, {"content", ""}, {"folder", "Work/Projects/Q1"}});
  note({{"title", "W"}, {"content", ""}, {"folder", "Work"}});
  // A sibling that merely begins with the same text. Folder operations must match whole path
  // segments, so this one stays put throughout the rename.
  note({{"title", "X"}, {"content", ""}, {"folder", "Work/ProjectsX"}});

  auto r = alice.post("/notes/folders/rename", {{"from", "Work/Projects"}, {"to", "Work/Archive"}});
  ASSERT_EQ(r.status, 200) << r.body;
  // P sits at the path and Q beneath it. The rest of the path is kept, so Work/Projects/Q1 becomes
  // Work/Archive/Q1; W, in the parent folder, is not touched.
  EXPECT_EQ(r.json["count"], 2);
  EXPECT_EQ(folders(), (std::map<std::string, std::string>{{"P", "Work/Archive"},
                                                           {"Q", "Work/Archive/Q1"},
                                                           {"W", "Work"},
                                                           {"X", "Work/ProjectsX"}}));

  ASSERT_EQ(alice.post("/notes/folders/archive", {{"folder", "Work/Archive"}, {"isArchived", true}})
                .status,
            200);
  EXPECT_EQ(titles("?archived=true"), (std::vector<std::string>{"P", "Q"}));

  // The archive's delete leaves the active notes of the same path alone.
  note({{"title", "Active"}, {"content", ""}, {"folder", "Work/Archive"}});
  ASSERT_EQ(alice
                .post("/notes/folders/delete",
                      {{"folder", "Work/Archive"}, {"deleteNotes", true}, {"onlyArchived", true}})
                .status,
            200);
  EXPECT_EQ(titles("?archived=true"), std::vector<std::string>{});
  // Active shares the deleted path but is not archived, so onlyArchived spares it.
  EXPECT_EQ(titles(), (std::vector<std::string>{"Active", "W", "X"}));

  // Deleting a folder but not its notes files them where the folder was.
  ASSERT_EQ(
      alice.post("/notes/folders/delete", {{"folder", "Work"}, {"deleteNotes", false}}).status,
      200);
  // The Work segment is removed and what lay below it moves up: Work/Archive becomes Archive,
  // Work/ProjectsX becomes ProjectsX, and a note directly in Work ends with no folder.
  EXPECT_EQ(folders(), (std::map<std::string, std::string>{
                           {"Active", "Archive"}, {"W", ""}, {"X", "ProjectsX"}}));

  // " / " has no named segment left after trimming, so it is refused just as a missing folder is
  // on the next line.
  EXPECT_EQ(alice.post("/notes/folders/rename", {{"from", " / "}, {"to", "A"}}).status, 400);
  EXPECT_EQ(alice.post("/notes/folders/archive", {{"isArchived", true}}).status, 400);
}

TEST_F(NotesApi, LabelsAreSharedWithTasks) {
  create_task(
      alice,
      {{"title", "t"}, {"listId", list_id_named(alice, "Inbox")}, {"contextTags", {"Focus"}}});
  note({{"title", "n"}, {"content", ""}, {"contextTags", {"focus", "reading"}}});
  const auto labels = alice.get("/labels").json;
  // Focus on the task and focus on the note are one label whatever their case, so there are two
  // labels and not three. Each keeps separate counts for tasks and notes.
  ASSERT_EQ(labels.size(), 2u) << labels.dump();
  EXPECT_EQ(labels[0]["taskCount"], 1);
  EXPECT_EQ(labels[0]["noteCount"], 1);
  EXPECT_EQ(labels[1]["name"], "reading");
  EXPECT_EQ(labels[1]["noteCount"], 1);
}

TEST_F(NotesApi, ExportsAreFilesAUnzipToolReads) {
  const auto plan =
      note({{"title", "Plan: Q1"}, {"content", "# Plan\nünïcode"}, {"folder", "Work"}});
  note({{"title", "Ideas"}, {"content", std::string(20000, 'i')}});
  // A second note with the same title and folder would collide inside the archive, so its entry
  // becomes "Ideas (2).md".
  note({{"title", "Ideas"}, {"content", "second"}});

  const auto md = alice.get("/notes/" + plan["id"].get<std::string>() + "/export.md");
  ASSERT_EQ(md.status, 200);
  EXPECT_EQ(md.body, "# Plan\nünïcode");
  EXPECT_EQ(md.header("content-type"), "text/markdown; charset=utf-8");
  // The colon is replaced by a dash in file names. The header gives the name twice: quoted, and as
  // UTF-8 with percent-encoding, where the space becomes %20.
  EXPECT_EQ(md.header("content-disposition"),
            "attachment; filename=\"Plan- Q1.md\"; filename*=UTF-8''Plan-%20Q1.md");

  const auto zip = alice.get("/notes/export.zip");
  ASSERT_EQ(zip.status, 200);
  EXPECT_EQ(zip.header("content-type"), "application/zip");
  // The process id keeps test processes running at the same time from overwriting each other's
  // archive.
  const auto path = std::filesystem::temp_directory_path() /
                    ("tuvo-notes-" + std::to_string(::getpid()) + ".zip");
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // unzip opens it.
  std::ofstream(path, std::ios::binary) << zip.body;
  // unzip -t unpacks each entry in memory and checks its CRC, so a zero status covers the data as
  // well as the directory.
  EXPECT_EQ(std::system(("unzip -tq '" + path.string() + "' >/dev/null").c_str()), 0);
  const auto listing = path.string() + ".txt";
  ASSERT_EQ(std::system(("unzip -Z1 '" + path.string() + "' | sort > '" + listing + "'").c_str()),
            0);
  std::ifstream in(listing);
  std::string names((std::istreambuf_iterator<char>(in)), {});
  // The note's folder becomes a directory in the archive, and notes without one sit at the top
  // level.
  EXPECT_EQ(names, "Ideas (2).md\nIdeas.md\nWork/Plan- Q1.md\n");
  std::filesystem::remove(path);
  std::filesystem::remove(listing);

  const auto as_json = alice.get("/notes/export.zip?as=json");
  ASSERT_EQ(as_json.status, 200);
  EXPECT_EQ(as_json.json["filename"], "Notes.zip");
  EXPECT_EQ(as_json.json["mimeType"], "application/zip");
  // Four base64 characters encode exactly three bytes, so this compares the start of the archive
  // alone, whatever follows it.
  EXPECT_EQ(as_json.json["dataBase64"].get<std::string>().substr(0, 4), "UEsD");
}

TEST_F(NotesApi, NotesAreTheirOwnersOnly) {
  const auto mine = note({{"title", "Mine"}, {"content", "secret"}});
  const std::string id = mine["id"];
  HttpClient bob{server.origin()};
  bob.register_user("bob@example.com");
  // Someone else's note answers 404, the same as one that does not exist, so the reply does not
  // reveal that the id is in use.
  EXPECT_EQ(bob.get("/notes/" + id).status, 404);
  EXPECT_EQ(bob.patch("/notes/" + id, {{"content", "x"}}).status, 404);
  EXPECT_EQ(bob.del("/notes/" + id).status, 404);
  EXPECT_EQ(bob.get("/notes/" + id + "/export.md").status, 404);
  EXPECT_EQ(bob.get("/notes?q=secret").json.size(), 0u);
  EXPECT_EQ(
      bob.post("/notes/folders/delete", {{"folder", "x"}, {"deleteNotes", true}}).json["count"], 0);
  const auto workspaces = bob.get("/workspaces").json;
  ASSERT_FALSE(workspaces.empty());
  // The note is alice's but the workspace is bob's, so she can neither move a note into it nor,
  // below, create one there.
  EXPECT_EQ(
      alice.post("/notes/" + id + "/workspace", {{"workspaceId", workspaces[0]["id"]}}).status,
      404);
  EXPECT_EQ(alice.post("/notes", {{"title", "x"}, {"workspaceId", workspaces[0]["id"]}}).status,
            404);

  // Succeeds because bob's earlier delete left the note in place; repeating it gives 404 because
  // the note is now gone.
  EXPECT_EQ(alice.del("/notes/" + id).status, 200);
  EXPECT_EQ(alice.del("/notes/" + id).status, 404);
}

TEST_F(NotesApi, AnAccountsNotesGoWithIt) {
  // Carries a link and a label as well as text, so the checks below concern more than the notes
  // table.
  note({{"title", "Doomed"}, {"content", "[[x]]"}, {"contextTags", {"a"}}});
  // The password has to match the one register_user signs up with, or the account is not deleted.
  ASSERT_EQ(alice.post("/auth/delete-account", {{"password", "correct horse"}}).status, 200);
  // Counted in the database itself, as the deleted account can no longer ask the API. Whole tables
  // can be expected empty because alice was the only user with notes.
  for (const auto* table : {"notes", "note_labels", "note_links"}) {
    EXPECT_EQ(server.query(std::string("SELECT COUNT(*) FROM ") + table)[0][0], "0") << table;
  }
}

}  // namespace
}  // namespace tuvo::test
