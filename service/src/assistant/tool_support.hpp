#pragma once
// What the tools share: reading arguments the schema has checked, the person's lists by id, the
// Inbox, tasks as the model and the cards see them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assistant/tool.hpp"
#include "store/lists.hpp"
#include "store/tasks.hpp"

namespace tuvo::assistant {

std::optional<std::string> text_arg(const nlohmann::json& args, const char* key);
std::vector<std::string> texts_arg(const nlohmann::json& args, const char* key);

// A title as details show it: in double quotes.
std::string in_quotes(const std::string& title);

using ListNames = std::map<std::string, std::string>;
ListNames list_names(const std::vector<store::ListRow>& lists);
// The list the interface treats as the Inbox: the first top-level list of the person's own
// named "Inbox" (any case) that is no folder and holds no lists.
std::optional<std::string> inbox_id(const std::vector<store::ListRow>& lists);

TaskCard task_card(const store::TaskRead& task, const ListNames& names);
// A task for the model: its fields and their labels in the person's zone.
nlohmann::json task_json(const store::TaskRead& task, const ListNames& names,
                         const ToolContext& ctx);

// A due date as the model may write it: an instant ("…Z" or with an offset), a local date and
// time ("2026-07-16T09:00") in the person's zone, or a date alone ("2026-07-16", the end of that
// day, as the interface stores a date without a time). Nothing when it is none of these.
std::optional<std::string> normalise_due(const std::string& text, const domain::Zone& zone);

// The person's lists, read now.
std::vector<store::ListRow> lists_of(const ToolContext& ctx);
// One of the person's tasks (404 otherwise).
store::TaskRead task_of(const ToolContext& ctx, const std::string& id);

}  // namespace tuvo::assistant
