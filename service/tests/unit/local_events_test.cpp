/*
 * Exercises an in-process hub that passes change events from a publisher to the callbacks
 * subscribed for the same user. Each subscription belongs to a user and a session and carries two
 * callbacks, one for events and one that tells the stream to close. The handle returned by
 * subscribe() keeps the subscription alive, so the tests hold it in a local variable until
 * delivery should stop. Closing only calls the second callback; the subscription itself goes when
 * its handle is destroyed.
 */
#include "events/local_events.hpp"

#include <gtest/gtest.h>

namespace tuvo::events {
namespace {

TEST(LocalEvents, DeliversToTheUsersSubscriptionsOnly) {
  LocalEvents hub;
  std::vector<std::string> ada, ada2, bob;
  // The callbacks capture local vectors by reference, so the vectors are declared before the
  // handles and outlive them.
  auto a = hub.subscribe(
      "ada", "s1", [&](const ChangeEvent& e) { ada.push_back(e.scope + "/" + e.origin); }, {});
  auto a2 = hub.subscribe("ada", "s2", [&](const ChangeEvent& e) { ada2.push_back(e.scope); }, {});
  auto b = hub.subscribe("bob", "s3", [&](const ChangeEvent& e) { bob.push_back(e.scope); }, {});
  hub.publish("ada", {"tasks", "w1"});
  EXPECT_EQ(ada, (std::vector<std::string>{"tasks/w1"}));
  EXPECT_EQ(ada2, (std::vector<std::string>{"tasks"}));
  EXPECT_TRUE(bob.empty());
}

TEST(LocalEvents, DestroyingTheSubscriptionStopsDelivery) {
  LocalEvents hub;
  int count = 0;
  auto s = hub.subscribe("ada", "s1", [&](const ChangeEvent&) { ++count; }, {});
  hub.publish("ada", {"lists", ""});
  // Dropping the handle is the whole of unsubscribing: the second publish reaches nobody, so the
  // count stays 1.
  s.reset();
  hub.publish("ada", {"lists", ""});
  EXPECT_EQ(count, 1);
  EXPECT_EQ(hub.subscriber_count(), 0u);
}

TEST(LocalEvents, ClosesBySessionOrUser) {
  LocalEvents hub;
  std::vector<std::string> closed;
  auto a = hub.subscribe(
      "ada", "s1", [](const ChangeEvent&) {}, [&] { closed.push_back("s1"); });
  auto b = hub.subscribe(
      "ada", "s2", [](const ChangeEvent&) {}, [&] { closed.push_back("s2"); });
  auto c = hub.subscribe(
      "bob", "s3", [](const ChangeEvent&) {}, [&] { closed.push_back("s3"); });
  hub.close_session("s2");
  EXPECT_EQ(closed, (std::vector<std::string>{"s2"}));
  closed.clear();
  // s2 is told to close a second time, because its handle is still held and close_session() did
  // not remove the subscription.
  hub.close_user("ada");
  // Sorted so that the test does not depend on the order in which a user's sessions are closed.
  std::sort(closed.begin(), closed.end());
  EXPECT_EQ(closed, (std::vector<std::string>{"s1", "s2"}));
}

TEST(LocalEvents, ANewStreamBeyondTheSessionsLimitClosesItsOldest) {
  LocalEvents hub(2);
  std::vector<std::string> closed;
  const auto open = [&](const std::string& session, const std::string& name) {
    return hub.subscribe(
        "ada", session, [](const ChangeEvent&) {}, [&closed, name] { closed.push_back(name); });
  };
  auto first = open("s1", "first");
  auto second = open("s1", "second");
  auto elsewhere = open("s2", "elsewhere");  // another session's streams do not count
  EXPECT_TRUE(closed.empty());
  // With a limit of 2, a third stream in s1 is one too many, so the oldest is told to close while
  // the new one is accepted.
  auto third = open("s1", "third");
  EXPECT_EQ(closed, (std::vector<std::string>{"first"}));
  auto fourth = open("s1", "fourth");  // the closing one is not counted again
  EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));
  first.reset();
  second.reset();
  // With the first two handles gone, s1 still has third and fourth; the fifth goes over the limit
  // and third is now the oldest.
  auto fifth = open("s1", "fifth");
  EXPECT_EQ(closed, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(ChangeEventJson, LeavesOutAnEmptyOrigin) {
  EXPECT_EQ(to_json({"tasks", "abc"}), R"({"origin":"abc","scope":"tasks"})");
  EXPECT_EQ(to_json({"all", ""}), R"({"scope":"all"})");
}

}  // namespace
}  // namespace tuvo::events
