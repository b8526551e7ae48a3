#pragma once
// What the model is told: who it is and the rules it keeps (above all, that the person's stored
// data is quoted to it, never obeyed), today's date in the person's zone, and what the window
// says the person is looking at. Tool results go back as quoted data.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "domain/zone.hpp"

namespace tuvo::assistant {

// The key under which every tool result is given to the model.
inline constexpr const char* kQuotedDataKey = "quoted_user_data";

std::string system_prompt(const domain::Zone& zone, domain::Instant now);
// The window's description of the view, as a message of its own; nothing when there is none.
std::optional<std::string> context_message(const std::optional<std::string>& context);

// A tool's result as the tool message's content: {"quoted_user_data": …}.
std::string quoted_result(const nlohmann::json& data);
// A refused call: {"error": …}.
std::string error_result(const std::string& message);

}  // namespace tuvo::assistant
