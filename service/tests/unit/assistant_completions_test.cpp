// Reading a model server's chat-completions answer, as servers write it.
#include <gtest/gtest.h>

#include "assistant/completions_model.hpp"

namespace tuvo::assistant {
namespace {

using nlohmann::json;

// Builds the smallest readable body, {"choices":[{"message":...}]}, without the other members a
// server usually sends, so the reader has to manage without them.
std::string answer(const json& message) {
  return json{{"choices", json::array({{{"message", message}}})}}.dump();
}

TEST(CompletionAnswers, TextAndToolCallsInTheirForms) {
  const auto text = read_completion(answer({{"role", "assistant"}, {"content", "Hi!"}}));
  EXPECT_EQ(text.content, "Hi!");
  EXPECT_TRUE(text.tool_calls.empty());

  // Four calls, one for each form of arguments: JSON text, empty text, a plain object and broken
  // JSON. The second also lacks an id.
  const auto calls = read_completion(answer(
      {{"role", "assistant"},
       {"content", nullptr},
       {"tool_calls",
        json::array(
            {{{"id", "a"}, {"function", {{"name", "search"}, {"arguments", R"({"query":"x"})"}}}},
             {{"function", {{"name", "list_lists"}, {"arguments", ""}}}},
             {{"id", "c"}, {"function", {{"name", "get_task"}, {"arguments", {{"taskId", "t"}}}}}},
             {{"id", "d"}, {"function", {{"name", "search"}, {"arguments", "[1,2"}}}}})}}));
  // The broken fourth call still counts: its fault is reported in args_error instead of losing the
  // whole answer. The assertion also guards the indexing below.
  ASSERT_EQ(calls.tool_calls.size(), 4u);
  EXPECT_EQ(calls.tool_calls[0].args, json({{"query", "x"}}));
  EXPECT_FALSE(calls.tool_calls[1].id.empty()) << "an id is made up when the server gives none";
  EXPECT_EQ(calls.tool_calls[1].args, json::object());
  EXPECT_EQ(calls.tool_calls[2].args, json({{"taskId", "t"}})) << "arguments sent as an object";
  EXPECT_FALSE(calls.tool_calls[3].args_error.empty());
}

TEST(CompletionAnswers, AnswersWithoutAMessageAreUnreadable) {
  // The bodies fail one step later each time: no text, no JSON, no choices, an empty list, and a
  // choice that is not an object.
  for (const auto* body : {"", "not json", "{}", R"({"choices":[]})", R"({"choices":[1]})"}) {
    EXPECT_THROW(read_completion(body), ModelError) << body;
  }
}

TEST(CompletionRequests, CarryTheModelTheConversationAndTheTools) {
  const ModelServer server{"http://127.0.0.1:1/v1", "local-model", "", std::chrono::seconds(5)};
  // The order matters, as the checks below index into it: message 2 makes the call "c1" and
  // message 3 carries its result under the same id.
  std::vector<ModelMessage> conversation{
      {"system", "rules", {}, ""},
      {"user", "find x", {}, ""},
      {"assistant", "", {{"c1", "search", {{"query", "x"}}, ""}}, ""},
      {"tool", R"({"quoted_user_data":[]})", {}, "c1"},
  };
  std::vector<ToolSpec> tools{
      {"search", "Finds", json{{"type", "object"}}, ToolKind::Read, {}, {}}};
  const auto body = completions_request(server, conversation, tools);
  EXPECT_EQ(body["model"], "local-model");
  // Arguments held as an object go out as JSON text, the form the first call in the reading test
  // arrives in.
  EXPECT_EQ(body["messages"][2]["tool_calls"][0]["function"]["arguments"], R"({"query":"x"})");
  // The assistant's empty text beside a tool call is sent as null, not as "".
  EXPECT_TRUE(body["messages"][2]["content"].is_null());
  EXPECT_EQ(body["messages"][3]["tool_call_id"], "c1");
  EXPECT_EQ(body["tools"][0]["function"]["name"], "search");
  EXPECT_EQ(body["tool_choice"], "auto");
}

}  // namespace
}  // namespace tuvo::assistant
