/*
 * Checks the command bridge stage by stage, without opening a window. A page message is parsed
 * into a command with arguments, the registry dispatches it by name together with a Completion,
 * and the outcome becomes a JSON reply envelope. The tests of the first stages record outcomes in
 * a local list and count them, because a completion must deliver one answer, neither none nor two.
 * The last tests pin the text of the generated page script and the URL rules that tell local pages
 * from others.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bridge/command_registry.hpp"
#include "bridge/completion.hpp"
#include "bridge/invocation.hpp"
#include "bridge/page_script.hpp"
#include "commands/host_commands.hpp"
#include "scheme/local_origin.hpp"
#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"

using nlohmann::json;
using tuvo::bridge::CommandError;
using tuvo::bridge::CommandOutcome;
using tuvo::bridge::CommandRegistry;
using tuvo::bridge::Completion;

namespace {

// Collects what a completion delivers.
struct Answers {
  std::vector<CommandOutcome> received;
  // The callback captures this, so the Answers object must outlive all copies of the completion,
  // including the moment the last one is dropped and may still deliver a rejection.
  Completion completion() {
    return Completion([this](CommandOutcome outcome) { received.push_back(std::move(outcome)); });
  }
};

}  // namespace

TEST(Completion, DeliversOnlyTheFirstAnswer) {
  Answers answers;
  {
    // Both copies share one answer state: the copy resolves, and the original then reports done.
    // The block ends before the count is checked, so a second outcome caused by destroying them
    // would be seen as well.
    const Completion done = answers.completion();
    const Completion copy = done;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_FALSE(done.done());
    copy.resolve(json{{"a", 1}});
    done.reject("too late");
    copy.resolve(2);
    EXPECT_TRUE(done.done());
  }
  ASSERT_EQ(answers.received.size(), 1u);
  EXPECT_EQ(answers.received[0], CommandOutcome(json{{"a", 1}}));
}

// The rejection comes from destroying the unanswered completion, which is why it lives in a block
// that closes before the list is read. A page waiting for a reply thus gets one even when a
// command forgets to answer.
TEST(Completion, DroppedWithoutAnswerRejects) {
  Answers answers;
  { const Completion done = answers.completion(); }
  ASSERT_EQ(answers.received.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<CommandError>(answers.received[0]));
}

TEST(Completion, MayBeAnsweredFromAnotherThread) {
  Answers answers;
  std::thread worker([done = answers.completion()] { done.resolve("from a worker"); });
  // The join orders the worker's push_back before the read below, so the list needs no lock.
  worker.join();
  ASSERT_EQ(answers.received.size(), 1u);
  EXPECT_EQ(answers.received[0], CommandOutcome(json("from a worker")));
}

TEST(Completion, RacingAnswersDeliverExactlyOnce) {
  // A race may not show in a single run, so it is repeated 50 times with four threads each.
  for (int round = 0; round < 50; ++round) {
    std::atomic<int> delivered{0};
    {
      // The callback runs on whichever thread wins, so the counter is atomic; a faulty second
      // delivery would then be counted rather than lost.
      const Completion done([&](CommandOutcome) { ++delivered; });
      std::vector<std::thread> racers;
      for (int i = 0; i < 4; ++i) racers.emplace_back([done, i] { done.resolve(i); });
      for (auto& racer : racers) racer.join();
    }
    EXPECT_EQ(delivered.load(), 1);
  }
}

TEST(CommandRegistry, DispatchesByNameWithArguments) {
  CommandRegistry registry;
  registry.add("echo", [](const json& args, Completion done) { done.resolve(args); });
  Answers answers;
  registry.dispatch("echo", json{{"x", "y"}}, answers.completion());
  ASSERT_EQ(answers.received.size(), 1u);
  EXPECT_EQ(answers.received[0], CommandOutcome(json{{"x", "y"}}));
  EXPECT_TRUE(registry.contains("echo"));
  EXPECT_FALSE(registry.contains("ech"));
}

TEST(CommandRegistry, RejectsUnknownCommands) {
  CommandRegistry registry;
  registry.add("known", [](const json&, Completion done) { done.resolve(nullptr); });
  // "Known" and "known " differ from the registered name only by case and by a trailing space,
  // which shows that names are matched exactly.
  for (const std::string name : {"", "unknown", "Known", "known "}) {
    Answers answers;
    registry.dispatch(name, json::object(), answers.completion());
    ASSERT_EQ(answers.received.size(), 1u) << name;
    const auto* error = std::get_if<CommandError>(&answers.received[0]);
    ASSERT_NE(error, nullptr) << name;
    EXPECT_THAT(error->message, testing::HasSubstr("not found"));
  }
}

TEST(CommandRegistry, ACommandThatThrowsRejectsWithItsMessage) {
  CommandRegistry registry;
  // The handler's own Completion goes away as the exception unwinds. The expected answer is still
  // the exception's text, so the registry has to reject with that text before the last copy is
  // dropped and rejects by itself.
  registry.add("boom", [](const json&, Completion) { throw std::runtime_error("it broke"); });
  Answers answers;
  registry.dispatch("boom", json::object(), answers.completion());
  ASSERT_EQ(answers.received.size(), 1u);
  EXPECT_EQ(answers.received[0], CommandOutcome(CommandError{"it broke"}));
}

TEST(CommandRegistry, ALaterRegistrationReplacesAnEarlierOne) {
  CommandRegistry registry;
  registry.add("c", [](const json&, Completion done) { done.resolve(1); });
  registry.add("c", [](const json&, Completion done) { done.resolve(2); });
  Answers answers;
  registry.dispatch("c", json::object(), answers.completion());
  EXPECT_EQ(answers.received.at(0), CommandOutcome(json(2)));
  // One name in the list shows that the second handler took the place of the first instead of
  // being stored beside it.
  EXPECT_EQ(registry.names(), std::vector<std::string>{"c"});
}

TEST(HostCommands, RegistersTheTwoHostCommandsAndTheEventStreamBesideThem) {
  const tuvo::testing::TempDir dir;
  const tuvo::testing::FakePlatform platform(dir.path());
  CommandRegistry registry;
  tuvo::commands::register_host_commands(registry, "http://127.0.0.1:8787", platform);
  // The whole list is compared, so a command added to or removed from register_host_commands fails
  // here until the expected names, in alphabetical order, are updated.
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"api_request", "event_stream_close",
                                                        "event_stream_open", "social_login"}));
}

TEST(Invocation, ParsesMessagesFromThePage) {
  struct Case {
    std::string message;
    std::optional<std::string> command;  // nullopt: rejected
    json args;
  };
  // Missing args and null args both become an empty object, so a handler can look up keys without
  // first checking the type. An array or a string is refused, as is a command that is absent or
  // not a string.
  const Case cases[] = {
      {R"({"command":"api_request","args":{"method":"GET"}})", "api_request", {{"method", "GET"}}},
      {R"({"command":"x"})", "x", json::object()},
      {R"({"command":"x","args":null})", "x", json::object()},
      {R"({"command":"x","args":{}})", "x", json::object()},
      {R"({"command":"x","args":[1]})", std::nullopt, {}},
      {R"({"command":"x","args":"text"})", std::nullopt, {}},
      {R"({"command":5})", std::nullopt, {}},
      {R"({"args":{}})", std::nullopt, {}},
      {R"([1,2])", std::nullopt, {}},
      {R"(not json)", std::nullopt, {}},
      {"", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    const auto parsed = tuvo::bridge::parse_invocation(c.message);
    if (!c.command) {
      EXPECT_TRUE(std::holds_alternative<CommandError>(parsed)) << c.message;
      // A rejected message has no arguments to compare, so the args of those cases are only
      // filler.
      continue;
    }
    const auto* invocation = std::get_if<tuvo::bridge::Invocation>(&parsed);
    // This must be an ASSERT: the lines below dereference the pointer, which is null when parsing
    // was refused.
    ASSERT_NE(invocation, nullptr) << c.message;
    EXPECT_EQ(invocation->command, *c.command);
    EXPECT_EQ(invocation->args, c.args);
  }
}

TEST(Invocation, ReplyEnvelopes) {
  EXPECT_EQ(tuvo::bridge::reply_envelope(json{{"status", 200}}),
            R"({"ok":true,"value":{"status":200}})");
  // A null result keeps its "value" key, so the shape of a success does not depend on what the
  // command returned.
  EXPECT_EQ(tuvo::bridge::reply_envelope(json(nullptr)), R"({"ok":true,"value":null})");
  EXPECT_EQ(tuvo::bridge::reply_envelope(CommandError{"unsupported provider"}),
            R"({"ok":false,"error":"unsupported provider"})");
  // Invalid UTF-8 from a command is replaced rather than failing the reply.
  EXPECT_EQ(tuvo::bridge::reply_envelope(json("a\xFF")),
            "{\"ok\":true,\"value\":\"a\xEF\xBF\xBD\"}");
  // The byte C3 opens a two-byte sequence that never ends. It becomes the replacement character
  // (EF BF BD), so error texts get the same treatment as values.
  EXPECT_EQ(tuvo::bridge::reply_envelope(CommandError{"b\xC3"}),
            "{\"ok\":false,\"error\":\"b\xEF\xBF\xBD\"}");
}

TEST(PageScript, CarriesTheSettingsAsStringLiterals) {
  // The origin is chosen to be awkward: its quote must come out escaped, and its @VERSION@ must
  // stay as it is although 1.0.8 is filled in elsewhere. A value that looks like a placeholder
  // must not be expanded in turn.
  const auto script = tuvo::bridge::page_script(
      {"Tuvo", "1.0.8", "app.tuvo.desktop", "http://127.0.0.1:9\"</script>@VERSION@"});
  EXPECT_THAT(script,
              testing::HasSubstr(R"(serviceOrigin: "http://127.0.0.1:9\"</script>@VERSION@")"));
  EXPECT_THAT(script, testing::HasSubstr(R"(version: "1.0.8")"));
  EXPECT_THAT(script, testing::HasSubstr(R"(handlers["tuvo"])"));
  EXPECT_THAT(script, testing::HasSubstr("__TUVO_HOST__"));
  // The close hand-shake: the page registers tasks, the host runs them.
  EXPECT_THAT(script, testing::HasSubstr("beforeClose,"));
  EXPECT_THAT(script, testing::HasSubstr("runBeforeClose,"));
  EXPECT_THAT(std::string(tuvo::bridge::kRunBeforeClose),
              testing::HasSubstr("await host.runBeforeClose()"));
  // Messages the host sends unasked: the page listens, the host delivers.
  EXPECT_THAT(script, testing::HasSubstr("listen,"));
  EXPECT_THAT(script, testing::HasSubstr("receive,"));
  EXPECT_THAT(std::string(tuvo::bridge::kReceiveMessage),
              testing::HasSubstr("host.receive(channel, message)"));
  EXPECT_THAT(script, testing::HasSubstr(R"(location.origin !== "tuvo://localhost")"));
  // No placeholder may be left over. @VERSION@ is missing from these checks because the origin
  // above carries that text on purpose.
  EXPECT_THAT(script, testing::Not(testing::HasSubstr("@ORIGIN@")));
  EXPECT_THAT(script, testing::Not(testing::HasSubstr("@HANDLER@")));
  EXPECT_THAT(script, testing::Not(testing::HasSubstr("@LOCAL@")));
}

TEST(LocalOrigin, OnlyLocalPagesMayInvokeCommands) {
  using tuvo::scheme::is_local_page;
  EXPECT_TRUE(is_local_page("tuvo://localhost"));
  EXPECT_TRUE(is_local_page("tuvo://localhost/"));
  EXPECT_TRUE(is_local_page("tuvo://localhost/index.html"));
  EXPECT_TRUE(is_local_page("tuvo://localhost/lists/abc?x=1#y"));
  // This address and the next both begin with the local origin, so a bare prefix test would accept
  // them; the origin must be followed by the end of the text or by a character that ends the host,
  // and a port makes it another origin.
  EXPECT_FALSE(is_local_page("tuvo://localhost.evil.example/"));
  EXPECT_FALSE(is_local_page("tuvo://localhost:8080/"));
  EXPECT_FALSE(is_local_page("http://127.0.0.1:8787/"));
  EXPECT_FALSE(is_local_page("about:blank"));
  EXPECT_FALSE(is_local_page(""));
}

TEST(LocalOrigin, BareOriginGetsTheRootPath) {
  using tuvo::scheme::with_root_path;
  EXPECT_EQ(with_root_path("tuvo://localhost"), "tuvo://localhost/");
  // The slash goes in right after the host, in front of the query or fragment, not at the end of
  // the address.
  EXPECT_EQ(with_root_path("tuvo://localhost?x=1"), "tuvo://localhost/?x=1");
  EXPECT_EQ(with_root_path("tuvo://localhost#top"), "tuvo://localhost/#top");
  // No value means there is nothing to change: the address already has a path or, as in the last
  // two cases, is not on the local origin at all.
  EXPECT_EQ(with_root_path("tuvo://localhost/"), std::nullopt);
  EXPECT_EQ(with_root_path("tuvo://localhost/lists/abc"), std::nullopt);
  EXPECT_EQ(with_root_path("tuvo://localhostx"), std::nullopt);
  EXPECT_EQ(with_root_path("http://localhost"), std::nullopt);
}
