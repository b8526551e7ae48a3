// The assistant's model settings: the server's address, the key from the environment or a file
// (never a flag), and the limits of a turn.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/settings.hpp"

namespace tuvo::app {
namespace {

EnvLookup env_of(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(AssistantSettings, NoModelByDefaultAndTheEngineOn) {
  const auto o = parse_settings({}, env_of({}));
  ASSERT_TRUE(o.settings);
  EXPECT_TRUE(o.settings->ai_base_url.empty());
  EXPECT_TRUE(o.settings->ai_key.empty());
  EXPECT_TRUE(o.settings->ai_engine);
  EXPECT_EQ(o.settings->ai_timeout, std::chrono::seconds(60));
  EXPECT_EQ(o.settings->assistant_turns(), 2u) << "half the four workers";
}

TEST(AssistantSettings, TheModelServerAndItsKey) {
  const auto o = parse_settings(
      {"--ai-base-url", "http://127.0.0.1:8080/v1/", "--ai-model", "qwen", "--ai-timeout", "5"},
      env_of({{"TUVO_AI_KEY", " sk-secret \n"}, {"TUVO_AI_ENGINE", "off"}}));
  ASSERT_TRUE(o.settings) << o.message;
  EXPECT_EQ(o.settings->ai_base_url, "http://127.0.0.1:8080/v1");
  EXPECT_EQ(o.settings->ai_model, "qwen");
  EXPECT_EQ(o.settings->ai_key, "sk-secret");
  EXPECT_FALSE(o.settings->ai_engine);
  EXPECT_EQ(o.settings->ai_timeout, std::chrono::seconds(5));

  const auto file = std::filesystem::temp_directory_path() / "tuvo-ai-key-test";
  std::ofstream(file) << "sk-from-file\n";
  const auto f = parse_settings({"--ai-key-file", file.string()}, env_of({}));
  ASSERT_TRUE(f.settings) << f.message;
  EXPECT_EQ(f.settings->ai_key, "sk-from-file");
  std::filesystem::remove(file);

  // No flag takes the key itself, where other users of the machine could read it.
  EXPECT_EQ(parse_settings({"--ai-key", "sk-x"}, env_of({})).exit_code, 2);
  const auto missing = parse_settings({"--ai-key-file", "/nonexistent/key"}, env_of({}));
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(parse_settings({"--ai-base-url", "ftp://x"}, env_of({})).exit_code, 2);
}

}  // namespace
}  // namespace tuvo::app
