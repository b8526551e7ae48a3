// Change events and stream closing across two instances: delivered on the writer's instance at
// once and on the other through the channel; after a gap in the channel, every stream refetches.
#include "events/shared_events.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/linked_peers.hpp"

namespace tuvo::events {
namespace {

// Two SharedEvents, a and b, stand for two instances. Each has its own LocalEvents for its streams
// and its own LinkedPeers as its end of the channel.
class SharedEventsTest : public ::testing::Test {
 protected:
  // The constructor body runs once all members exist, so the channel is joined after a and b have
  // been built on it.
  SharedEventsTest() { test::link_both(a_peers, b_peers); }
  // What a subscription heard, as "scope/origin", and whether it was told to close.
  struct Heard {
    std::vector<std::string> events;
    bool closed = false;
  };
  // The callbacks hold a reference to `heard`, so it must outlive the subscription. The tests
  // declare the Heard first and the subscription after it, because locals are destroyed in reverse
  // order.
  std::unique_ptr<Subscription> listen(Events& events, const std::string& user,
                                       const std::string& session, Heard& heard) {
    return events.subscribe(
        user, session,
        [&heard](const ChangeEvent& e) { heard.events.push_back(e.scope + "/" + e.origin); },
        [&heard] { heard.closed = true; });
  }
  test::LinkedPeers a_peers;
  test::LinkedPeers b_peers;
  LocalEvents a_local;
  LocalEvents b_local;
  // Declared after the locals and peers they refer to, so that those are built first and destroyed
  // last.
  SharedEvents a{a_local, a_peers};
  SharedEvents b{b_local, b_peers};
};

TEST_F(SharedEventsTest, AnEventReachesTheUsersStreamsOnBothInstancesWithItsOrigin) {
  Heard ada_on_a, ada_on_b, bob_on_b;
  auto s1 = listen(a, "ada", "s1", ada_on_a);
  auto s2 = listen(b, "ada", "s2", ada_on_b);
  auto s3 = listen(b, "bob", "s3", bob_on_b);
  a.publish("ada", {"tasks", "window-a"});
  b.publish("ada", {"lists", ""});
  EXPECT_EQ(ada_on_a.events, (std::vector<std::string>{"tasks/window-a", "lists/"}));
  EXPECT_EQ(ada_on_b.events, (std::vector<std::string>{"tasks/window-a", "lists/"}));
  EXPECT_TRUE(bob_on_b.events.empty());
}

TEST_F(SharedEventsTest, ClosingASessionOrAUserClosesTheirStreamsEverywhere) {
  Heard s1, s2, s3;
  auto a1 = listen(a, "ada", "s1", s1);
  auto b2 = listen(b, "ada", "s2", s2);
  auto b3 = listen(b, "bob", "s3", s3);
  // Session s2 listens only on b, so the close asked of a has to cross the channel. Ada's other
  // session, s1, stays open.
  a.close_session("s2");
  EXPECT_FALSE(s1.closed);
  EXPECT_TRUE(s2.closed);
  b.close_user("bob");
  EXPECT_TRUE(s3.closed);
  EXPECT_FALSE(s1.closed);
}

TEST_F(SharedEventsTest, AfterAGapInTheChannelEveryStreamIsToldToRefetchEverything) {
  Heard ada, bob;
  auto s1 = listen(b, "ada", "s1", ada);
  auto s2 = listen(b, "bob", "s2", bob);
  // Nothing was published: the "all" event comes from the gap alone, and it reaches ada and bob
  // alike.
  b_peers.gap();
  EXPECT_EQ(ada.events, (std::vector<std::string>{"all/"}));
  EXPECT_EQ(bob.events, (std::vector<std::string>{"all/"}));
}

TEST_F(SharedEventsTest, AnOverlongOriginIsLeftOutOfTheNotice) {
  Heard heard;
  auto s = listen(b, "ada", "s1", heard);
  // The event itself still arrives on b, with its scope intact and an empty origin in place of the
  // 5000 characters.
  a.publish("ada", {"tasks", std::string(5000, 'w')});
  EXPECT_EQ(heard.events, (std::vector<std::string>{"tasks/"}));
}

}  // namespace
}  // namespace tuvo::events
