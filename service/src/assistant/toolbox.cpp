/*
 * Builds the tool table once, on first use, and looks tools up by exact name. The table never
 * changes afterwards, so pointers from find_tool stay valid while the program runs.
 */
#include "assistant/toolbox.hpp"

#include <algorithm>

namespace tuvo::assistant {

const std::vector<ToolSpec>& all_tools() {
  static const std::vector<ToolSpec> tools = [] {
    std::vector<ToolSpec> all;
    add_read_tools(all);
    add_task_tools(all);
    add_list_tools(all);
    add_note_tools(all);
    return all;
  }();
  return tools;
}

const ToolSpec* find_tool(std::string_view name) {
  const auto& tools = all_tools();
  const auto it =
      std::find_if(tools.begin(), tools.end(), [&](const ToolSpec& t) { return t.name == name; });
  return it == tools.end() ? nullptr : &*it;
}

}  // namespace tuvo::assistant
