#pragma once
// Every tool the assistant has, in the order the model is shown them. The built-in engine uses
// the same tools.
#include <string_view>
#include <vector>

#include "assistant/tool.hpp"

namespace tuvo::assistant {

const std::vector<ToolSpec>& all_tools();
const ToolSpec* find_tool(std::string_view name);

// The groups, each defined beside its tools.
void add_read_tools(std::vector<ToolSpec>& tools);
void add_task_tools(std::vector<ToolSpec>& tools);
void add_list_tools(std::vector<ToolSpec>& tools);
void add_note_tools(std::vector<ToolSpec>& tools);

}  // namespace tuvo::assistant
