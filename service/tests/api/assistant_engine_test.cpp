// The built-in assistant, with no model configured: the everyday requests in English, each on a
// fresh account of the real service, checked by what it created or answered; anything else gets
// the account of what it can do.
#include <gtest/gtest.h>

#include <functional>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Holds the client by reference, so an Account must not outlive it. The test fills this with
// positional braces, client first and then five strings, so a new or reordered field has to be
// matched there.
struct Account {
  HttpClient& client;
  std::string errands;  // list ids
  std::string inbox;
  std::string call_mum, pay_rent, book_flights;  // task ids: due today, overdue, in three days
};

// The innermost braces form one message object and json::array keeps it inside a list, even though
// there is only one message. An approval starts from this same body and then overwrites `confirm`.
json user_says(const std::string& text) {
  return {{"messages", json::array({{{"role", "user"}, {"content", text}}})}, {"confirm", false}};
}

// Reads the task back from the service, so a check sees what was stored and not just what the
// assistant claimed.
json task(Account& a, const std::string& id) { return a.client.get("/tasks/" + id).json; }

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A task among all of the account's open and completed ones, by title.
json task_titled(Account& a, const std::string& title) {
  // Both flags widen the search, so a task that is completed or hidden is still found. The first
  // match wins; with no match the result is null, and looking up a field in that null gives null,
  // which fails a comparison instead of crashing.
  for (const auto& t : a.client.get("/tasks?includeCompleted=true&includeHidden=true").json)
    if (t["title"] == title) return t;
  return nullptr;
}

// The next `weekday` (0 Sunday) after today, at local (UTC) noon.
std::string next_weekday_noon(unsigned weekday) {
  using namespace std::chrono;
  const auto today = floor<days>(system_clock::now());
  const auto now_wd = std::chrono::weekday{today}.c_encoding();
  // Adding 7 before subtracting keeps the unsigned value from wrapping. With today Wednesday (3)
  // and Monday (1) wanted, (1 + 7 - 3) % 7 gives 5 days. When today is the wanted day the
  // remainder is 0, which becomes 7, so the result is never today.
  const int ahead = int((weekday + 7 - now_wd) % 7 == 0 ? 7 : (weekday + 7 - now_wd) % 7);
  return local_instant(0, ahead, 12, 0);
}

// One sentence and the check of its effect. Because the check is a function of its own, a failed
// ASSERT inside it leaves only that check, and the loop goes on to the next sentence.
struct Case {
  const char* says;
  std::function<void(Account&, const json& answer)> check;
};

// The order of the cases does not matter, since none sees the data of another. Several pairs say
// the same thing in different words on purpose, such as "#errands" and "my Errands list".
const Case kCases[] = {
    {"add buy milk tomorrow 9am to #errands",
     [](Account& a, const json& r) {
       const auto t = task_titled(a, "buy milk");
       ASSERT_FALSE(t.is_null());
       EXPECT_EQ(t["listId"], a.errands);
       EXPECT_EQ(t["dueAt"], local_instant(0, 1, 9, 0));
       // Asserted before indexing: reading element 0 of an empty constant array would be
       // undefined.
       ASSERT_EQ(r["actions"].size(), 1u);
       EXPECT_EQ(r["actions"][0]["task"]["id"], t["id"]);
       EXPECT_EQ(r["actions"][0]["task"]["listName"], "Errands");
       EXPECT_EQ(r["changed"], true);
     }},
    {"Remind me to call the bank friday 4:30pm !p1 ~15m @phone",
     [](Account& a, const json&) {
       // The title must come out without the date, `!p1`, `~15m` and `@phone`, each of which ends
       // up in a field of its own.
       const auto t = task_titled(a, "call the bank");
       ASSERT_FALSE(t.is_null());
       EXPECT_EQ(t["priority"], 1);
       EXPECT_EQ(t["effort"], 15);
       EXPECT_EQ(t["contextTags"], json::array({"phone"}));
       EXPECT_EQ(t["listId"], a.inbox) << "no list named: the Inbox";
       using namespace std::chrono;
       // Only the time is compared. The date and the "T" take the first 11 characters, so the rest
       // of the string is the time of day.
       EXPECT_EQ(t["dueAt"].get<std::string>().substr(11), "16:30:00.000Z");
     }},
    {"add water the plants to my Errands list",
     [](Account& a, const json&) {
       EXPECT_EQ(task_titled(a, "water the plants")["listId"], a.errands);
     }},
    {"What's due today?",
     [](Account&, const json& r) {
       const std::string reply = r["reply"];
       // Call mum is due at 23:00 today, Book flights in three days and Pay rent two days ago, so
       // just the first may appear: overdue work is not mixed into today's.
       EXPECT_TRUE(has(reply, "Call mum")) << reply;
       EXPECT_FALSE(has(reply, "Book flights")) << reply;
       EXPECT_FALSE(has(reply, "Pay rent")) << reply;
       EXPECT_EQ(r["changed"], false);
     }},
    {"what is overdue",
     [](Account&, const json& r) {
       EXPECT_TRUE(has(r["reply"], "Pay rent")) << r["reply"];
       EXPECT_FALSE(has(r["reply"], "Call mum")) << r["reply"];
     }},
    {"what do I have this week?",
     [](Account&, const json& r) {
       const std::string reply = r["reply"];
       // Book flights is three days ahead on whatever weekday the test runs, so the answer may not
       // stop at the coming weekend.
       EXPECT_TRUE(has(reply, "Call mum") && has(reply, "Book flights")) << reply;
     }},
    {"Plan my day",
     [](Account&, const json& r) {
       const std::string reply = r["reply"];
       // Compares positions in the reply. If Pay rent is missing, find returns npos, the largest
       // value, and the check fails.
       EXPECT_LT(reply.find("Pay rent"), reply.find("Call mum")) << "overdue first: " << reply;
     }},
    {"Mark call mum as done",
     [](Account& a, const json& r) {
       // The request is in lower case and the stored title is not, so titles have to match
       // regardless of case.
       EXPECT_FALSE(task(a, a.call_mum)["completedAt"].is_null());
       EXPECT_EQ(r["actions"][0]["task"]["completed"], true);
     }},
    {"I finished book flights",
     [](Account& a, const json&) {
       EXPECT_FALSE(task(a, a.book_flights)["completedAt"].is_null());
     }},
    {"move book flights to errands",
     [](Account& a, const json&) { EXPECT_EQ(task(a, a.book_flights)["listId"], a.errands); }},
    {"reschedule pay rent to next monday",
     [](Account& a, const json& r) {
       // The sentence gives no time. Noon is expected, which is also the time of day the task had
       // before.
       EXPECT_EQ(task(a, a.pay_rent)["dueAt"], next_weekday_noon(1));
       EXPECT_TRUE(has(r["reply"], "Pay rent")) << r["reply"];
     }},
    {"push call mum to tomorrow 8am",
     [](Account& a, const json&) {
       EXPECT_EQ(task(a, a.call_mum)["dueAt"], local_instant(0, 1, 8, 0));
     }},
    {"Create a list called Reading",
     [](Account& a, const json& r) {
       EXPECT_FALSE(list_id_named(a.client, "Reading").empty());
       EXPECT_EQ(r["actions"][0]["detail"], "Created list \"Reading\"");
     }},
    {"Make a list called \u201cBooks\u201d with a few book suggestions.",
     [](Account& a, const json&) { EXPECT_FALSE(list_id_named(a.client, "Books").empty()); }},
    {"create a note called Ideas: try the new cafe on Elm street",
     [](Account& a, const json& r) {
       // Checked first because looking up a missing key in a constant json object is undefined.
       ASSERT_TRUE(r["actions"][0].contains("note")) << r.dump();
       const auto id = r["actions"][0]["note"]["id"].get<std::string>();
       const auto note = a.client.get("/notes/" + id).json;
       EXPECT_EQ(note["title"], "Ideas");
       EXPECT_EQ(note["content"], "try the new cafe on Elm street");
     }},
    {"Set up a Kanban board for Launch",
     [](Account& a, const json&) {
       const auto id = list_id_named(a.client, "Launch");
       std::vector<std::string> names;
       // Keeps just the statuses that belong to the new list. The names are not sorted, so their
       // order is part of what is compared.
       for (const auto& s : a.client.get("/statuses?listId=" + id).json)
         if (s["listId"] == id) names.push_back(s["name"]);
       EXPECT_EQ(names, (std::vector<std::string>{"To Do", "In Progress", "Done"}));
     }},
    {"search for flights",
     [](Account&, const json& r) { EXPECT_TRUE(has(r["reply"], "Book flights")) << r["reply"]; }},
    {"delete pay rent",
     [](Account& a, const json& r) {
       // Deleting is only proposed here: the answer carries `confirm`, and the task must still be
       // readable afterwards.
       ASSERT_TRUE(r.contains("confirm")) << r.dump();
       EXPECT_EQ(r["confirm"]["actions"][0]["detail"], "Delete task \"Pay rent\"");
       EXPECT_EQ(a.client.get("/tasks/" + a.pay_rent).status, 200) << "not before approval";
     }},
    {"mark walk the dog as done",
     [](Account&, const json& r) {
       EXPECT_EQ(r["reply"], "I couldn't find a task called **walk the dog**.");
       EXPECT_EQ(r["changed"], false);
     }},
    {"Tell me a joke",
     [](Account&, const json& r) {
       // Searching backwards from position 0 can match only at the start, so this is a "starts
       // with" test: 0 on a match, npos otherwise.
       EXPECT_EQ(r["reply"].get<std::string>().rfind("I can do a few things without a language "
                                                     "model",
                                                     0),
                 0u)
           << r["reply"];
       EXPECT_TRUE(r["actions"].empty());
     }},
};

TEST(AssistantEngine, UnderstandsTheEverydayRequestsWithoutAModel) {
  // The setup, the service and the checks each work out "today" at their own moment, so a run that
  // crossed midnight would compare different days.
  avoid_midnight({0});
  TestServer server;
  int n = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.says);
    HttpClient client(server.origin());
    // All cases share one server, so the counter gives each its own address and with it a separate
    // account.
    client.register_user("person" + std::to_string(++n) + "@example.com");
    Account a{client, {}, {}, {}, {}, {}};
    a.inbox = list_id_named(client, "Inbox");
    a.errands = create_list(client, {{"name", "Errands"}})["id"];
    a.call_mum = create_task(
        client,
        {{"title", "Call mum"}, {"listId", a.inbox}, {"dueAt", local_instant(0, 0, 23, 0)}})["id"];
    a.pay_rent = create_task(
        client,
        {{"title", "Pay rent"}, {"listId", a.inbox}, {"dueAt", local_instant(0, -2, 12, 0)}})["id"];
    a.book_flights = create_task(client, {{"title", "Book flights"},
                                          {"listId", a.inbox},
                                          {"dueAt", local_instant(0, 3, 12, 0)}})["id"];
    const auto r = client.post("/ai/chat", user_says(c.says));
    // Unlike a failure inside a check, this one ends the whole test, and the remaining sentences
    // are not tried.
    ASSERT_EQ(r.status, 200) << r.body;
    c.check(a, r.json);
  }
}

TEST(AssistantEngine, AnApprovedProposalOfTheEngineRuns) {
  TestServer server;
  HttpClient client(server.origin());
  client.register_user("ann@example.com");
  const auto id = create_task(client, {{"title", "Old draft"}})["id"].get<std::string>();
  const auto proposal = client.post("/ai/chat", user_says("delete old draft"));
  ASSERT_TRUE(proposal.json.contains("confirm")) << proposal.body;
  auto approval = user_says("delete old draft");
  approval["confirm"] = true;
  // The calls go back exactly as they were proposed, with the same message as before; the approval
  // adds nothing of its own.
  approval["confirmCalls"] = proposal.json["confirm"]["calls"];
  const auto r = client.post("/ai/chat", approval);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["actions"][0]["detail"], "Deleted task \"Old draft\"");
  EXPECT_EQ(client.get("/tasks/" + id).status, 404);
}

}  // namespace
}  // namespace tuvo::test

namespace tuvo::test {
namespace {

TEST(AssistantEngine, ThisMeansTheTaskTheWindowHasOpenAndOnlyThePersonsOwn) {
  TestServer server;
  HttpClient ann(server.origin());
  ann.register_user("ann@example.com");
  HttpClient bo(server.origin());
  bo.register_user("bo@example.com");
  const auto mine = create_task(ann, {{"title", "Water plants"}})["id"].get<std::string>();
  const auto theirs = create_task(bo, {{"title", "Bo's task"}})["id"].get<std::string>();
  // The quoted title is the same for both tasks and matches neither, so only the id can tell the
  // assistant which task is meant.
  const auto view = [](const std::string& id) {
    return "CURRENT VIEW CONTEXT — what the user is looking at in the app UI right now:\n"
           "- The task currently open in the editor is \"Anything\" (id: " +
           id + ").";
  };
  auto body = user_says("mark this done");
  body["context"] = view(mine);
  const auto done = ann.post("/ai/chat", body);
  ASSERT_EQ(done.status, 200) << done.body;
  EXPECT_FALSE(ann.get("/tasks/" + mine).json["completedAt"].is_null());

  // The same sentence again, now pointing at another account's task. The request still answers 200
  // but changes nothing, which is confirmed through the owner's client.
  body["context"] = view(theirs);
  const auto refused = ann.post("/ai/chat", body);
  ASSERT_EQ(refused.status, 200) << refused.body;
  EXPECT_EQ(refused.json["changed"], false);
  EXPECT_TRUE(bo.get("/tasks/" + theirs).json["completedAt"].is_null());
}

}  // namespace
}  // namespace tuvo::test
