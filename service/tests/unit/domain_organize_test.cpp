// Organize suggestions: groups of loose tasks by label or by a shared word, context tags from the
// verbs titles start with, and who wins a task that fits several.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/organize.hpp"

namespace tuvo::domain {
namespace {

// The counter is static, so ids stay unique within a run but depend on which tests ran before.
// Tests therefore check suggestion ids and input positions, not task ids.
OrganizeTask loose(std::string title, std::vector<std::string> labels = {}) {
  static int n = 0;
  return {"t" + std::to_string(++n), std::move(title), true, std::move(labels)};
}

OrganizeTask filed(std::string title, std::vector<std::string> labels = {}) {
  auto t = loose(std::move(title), std::move(labels));
  t.loose = false;
  return t;
}

// Reduces suggestions to their ids in the order returned, so one comparison checks both which were
// made and how they were sorted.
std::vector<std::string> ids(const std::vector<OrganizeSuggestion>& suggestions) {
  std::vector<std::string> out;
  for (const auto& s : suggestions) out.push_back(s.id);
  return out;
}

// The label has to win over words here: "plant" and "bulb" are each shared by ten loose tasks,
// while "garden" covers eleven once "Garden" is counted as the same label.
TEST(Organize, LooseTasksLabelledAlikeAreGroupedIntoANewList) {
  std::vector<OrganizeTask> tasks;
  for (int i = 0; i < 10; ++i)
    tasks.push_back(loose("Plant bulb " + std::to_string(i), {"garden"}));
  tasks.push_back(filed("Weed beds", {"garden"}));  // already in a list: left alone
  tasks.push_back(loose("Prune roses", {"Garden"}));
  const auto s = organizeSuggestions(tasks, {"Inbox", "Work"});
  // An assertion rather than an expectation, since the lines below index s[0].
  ASSERT_EQ(ids(s), (std::vector<std::string>{"group:label:garden"}));
  EXPECT_EQ(s[0].kind, SuggestionKind::Group);
  EXPECT_EQ(s[0].listName, "Garden");
  EXPECT_FALSE(s[0].existingList);
  EXPECT_EQ(s[0].title, "Group 11 loose tasks into a new list “Garden”");
  EXPECT_EQ(s[0].rationale, "They're labelled “garden” and sit in your Inbox or in no list.");
  EXPECT_EQ(s[0].tasks.size(), 11u);
  // A suggestion refers to tasks by their position in the input. The filed task at position 10 is
  // left out, which makes 11 of the 12.
  EXPECT_EQ(s[0].tasks.front(), 0u) << "in input order";

  // Same tasks, but a list differing only in case now exists, so the suggestion files into it
  // instead of proposing a new one.
  const auto existing = organizeSuggestions(tasks, {"garden"});
  EXPECT_TRUE(existing[0].existingList);
  EXPECT_EQ(existing[0].listName, "garden") << "the list's own spelling";
  EXPECT_EQ(existing[0].title, "File 11 loose tasks into “garden”");
}

TEST(Organize, GroupsNeedEnoughTasksAndTheLargestClusterTakesATask) {
  std::vector<OrganizeTask> tasks = {
      loose("Book wedding venue", {"party"}), loose("Wedding cake tasting", {"party"}),
      loose("Wedding invitations"),           loose("Wedding playlist"),
      loose("Hire a band", {"party"}),        loose("Buy a hat", {"@waiting"}),
      loose("Order the tent", {"@waiting"}),  loose("Pack the car", {"@waiting"}),
  };
  // "wedding" is in four titles and "party" on three tasks. The larger cluster takes the two tasks
  // they share, leaving "party" with only the band.
  const auto s = organizeSuggestions(tasks, {});
  ASSERT_EQ(ids(s), (std::vector<std::string>{"group:word:wedding"}))
      << "four mention the wedding; only one party task is left for the label, too few; "
         "contexts such as @waiting are not topics";
  EXPECT_EQ(s[0].listName, "Wedding");
  EXPECT_EQ(s[0].rationale, "They all mention “wedding” and sit in your Inbox or in no list.");

  const auto fewer = organizeSuggestions({loose("a", {"x"}), loose("b", {"x"})}, {});
  EXPECT_TRUE(fewer.empty()) << "two tasks are not a group";
  // Three tasks are enough for a group, so it is the name alone that rules this one out.
  const auto inbox = organizeSuggestions(
      {loose("a", {"inbox"}), loose("b", {"inbox"}), loose("c", {"inbox"})}, {"Inbox"});
  EXPECT_TRUE(inbox.empty()) << "never a list named Inbox";
}

TEST(Organize, TitlesStartingWithAContextVerbAreTagged) {
  // Filed tasks take part too: context tags, unlike groups, don't depend on a task being loose.
  const auto s = organizeSuggestions(
      {filed("Call the plumber"), filed("call mum"), filed("Text Sam about Friday"),
       filed("Ring the bank", {"phone"}),  // tagged already, in the quick-add spelling
       filed("Recall the order"),          // the verb must come first
       filed("Email Jo"), filed("Email the landlord")},
      {});
  ASSERT_EQ(ids(s), (std::vector<std::string>{"tag:@phone"})) << "two e-mails are too few";
  EXPECT_EQ(s[0].tag, "@phone");
  EXPECT_EQ(s[0].title, "Tag 3 tasks @phone");
  // Names only the verbs found among the tagged tasks. "Ring" is missing because its one task
  // already carries the phone label.
  EXPECT_EQ(s[0].rationale,
            "They start with “call” or “text” — tag them @phone to do them in one go.");
  // Leading spaces and the capital letter don't hide the verb.
  EXPECT_EQ(contextForTitle("  Buy milk"), std::optional<std::string>("@errands"));
  EXPECT_EQ(contextForTitle("Milk"), std::nullopt);
}

TEST(Organize, SuggestionsComeLargestFirstThenById) {
  std::vector<OrganizeTask> tasks;
  for (int i = 0; i < 3; ++i) tasks.push_back(filed("Clean room " + std::to_string(i)));
  for (int i = 0; i < 4; ++i) tasks.push_back(filed("Buy thing " + std::to_string(i)));
  for (int i = 0; i < 3; ++i) tasks.push_back(loose("Sort photo " + std::to_string(i), {"albums"}));
  // Four errands come first; the two suggestions of three tasks tie and fall back to id order,
  // where "group:" sorts before "tag:". The photo tasks also share the words "sort" and "photo",
  // and with equal sizes the label is the one kept.
  EXPECT_EQ(ids(organizeSuggestions(tasks, {})),
            (std::vector<std::string>{"tag:@errands", "group:label:albums", "tag:@home"}));
}

TEST(Organize, ListNamesFromLabelsAndWords) {
  // The leading mark is dropped and the first letter raised.
  EXPECT_EQ(listNameFor("#garden"), "Garden");
  EXPECT_EQ(listNameFor("Übung"), "Übung");
  EXPECT_FALSE(isGroupableLabel("@phone"));
  EXPECT_FALSE(isGroupableLabel("Waiting"));
  EXPECT_TRUE(isGroupableLabel("garden"));
}

}  // namespace
}  // namespace tuvo::domain
