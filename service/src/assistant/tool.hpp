#pragma once
// One tool the assistant can use over the person's own data: its name, its description and the
// JSON schema of its arguments (as the model is shown them), what kind of tool it is, and what it
// does. Tools run as the signed-in person, through the service's reads and commands, so every
// change is checked, published and recorded like one made in the interface.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api_core/context.hpp"
#include "assistant/search_source.hpp"
#include "commands/actor.hpp"
#include "domain/zone.hpp"

namespace tuvo::assistant {

enum class ToolKind {
  Read,           // reads only; runs at once
  Change,         // one change the person asked for; runs at once
  NeedsApproval,  // deletes, overwrites and changes to many items: proposed, run once approved
};

// The cards a window shows for the tasks and notes a turn touched.
struct TaskCard {
  std::string id;
  std::string title;
  std::optional<std::string> due_at;
  std::optional<std::string> list_name;
  bool completed = false;
};
struct NoteCard {
  std::string id;
  std::string title;
};

// What the person is told the assistant did.
struct Action {
  std::string tool;
  bool ok = true;
  std::string detail;
  std::optional<TaskCard> task;
  std::optional<NoteCard> note;
};

// Everything a tool runs with.
struct ToolContext {
  api::Context& request;  // the note commands take the request
  commands::Actor actor;
  domain::Zone zone;
  domain::Instant now;
  SearchSource& search;
};

struct ToolResult {
  nlohmann::json data;          // what the model is given back (quoted as the person's data)
  std::vector<Action> actions;  // what the person is shown (changes only)
  bool changed = false;
};

struct ToolSpec {
  std::string name;
  std::string description;
  nlohmann::json parameters;  // a JSON schema (the subset arg_schema.hpp checks)
  ToolKind kind = ToolKind::Read;
  // Runs the call; throws http::ApiError for arguments the service refuses.
  std::function<ToolResult(ToolContext&, const nlohmann::json& args)> run;
  // NeedsApproval tools: the line the person approves ("Delete task "Buy milk""), after checking
  // the call could run (its ids are the person's); throws http::ApiError otherwise.
  std::function<std::string(ToolContext&, const nlohmann::json& args)> describe;
};

}  // namespace tuvo::assistant
