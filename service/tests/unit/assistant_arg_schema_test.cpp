// Tool arguments against their schemas: the subset the tools use, with messages naming the
// argument at fault.
#include <gtest/gtest.h>

#include "assistant/arg_schema.hpp"
#include "assistant/toolbox.hpp"

namespace tuvo::assistant {
namespace {

using nlohmann::json;

// Each property carries the keywords that some rows below break, with limits small enough to keep
// those rows short. Since "title" is required, a row testing another property must include a valid
// one.
const json kSchema = R"({"type":"object","properties":{
  "title":{"type":"string","minLength":1,"maxLength":5},
  "priority":{"type":"integer","minimum":0,"maximum":3},
  "dueAt":{"type":["string","null"]},
  "kind":{"type":"string","enum":["task","note"]},
  "labels":{"type":"array","items":{"type":"string"},"maxItems":2}},
  "required":["title"],"additionalProperties":false})"_json;

TEST(ToolArguments, AreCheckedAgainstTheSchema) {
  // The JSON library turns a brace list into an object when each element is a pair starting with a
  // string, and into an array otherwise. So {"a", 1} under "labels" is an array of two items, and
  // the empty object and array have to be spelled out.
  const struct {
    json args;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {{{"title", "Milk"}}, nullptr},
      {{{"title", "Milk"}, {"priority", 2.0}, {"dueAt", nullptr}, {"labels", {"a", "b"}}}, nullptr},
      {json::object(), "\"title\" is required."},
      {{{"title", ""}}, "\"title\" must not be empty."},
      {{{"title", "héllo"}}, nullptr},  // five characters, six bytes
      {{{"title", "toolong"}}, "\"title\" must be at most 5 characters."},
      {{{"title", 3}}, "\"title\" must be text."},
      {{{"title", "a"}, {"priority", 9}}, "\"priority\" must be at most 3."},
      {{{"title", "a"}, {"priority", 1.5}}, "\"priority\" must be a whole number."},
      {{{"title", "a"}, {"dueAt", 5}}, "\"dueAt\" must be text or null."},
      {{{"title", "a"}, {"kind", "list"}}, "\"kind\" must be one of \"task\", \"note\"."},
      {{{"title", "a"}, {"labels", {"a", 1}}}, "\"labels[1]\" must be text."},
      {{{"title", "a"}, {"labels", {"a", "b", "c"}}}, "\"labels\" must have at most 2 items."},
      {{{"title", "a"}, {"owner", "x"}}, "\"owner\" is not an argument of this tool."},
      {json::array(), "The arguments must be an object."},
  };
  for (const auto& c : cases) {
    // Whole numbers go by value, not by how they are stored: 2.0 passes as an integer and 1.5 does
    // not.
    const auto error = schema_error(kSchema, c.args);
    if (c.error == nullptr) {
      EXPECT_FALSE(error) << c.args.dump() << ": " << error.value_or("");
    } else {
      // The placeholder makes a wrongly accepted row show up as "(accepted)" against the expected
      // message.
      EXPECT_EQ(error.value_or("(accepted)"), c.error) << c.args.dump();
    }
  }
}

TEST(ToolArguments, EveryToolHasADescribedObjectSchemaAndApprovalsDescribeThemselves) {
  for (const auto& tool : all_tools()) {
    SCOPED_TRACE(tool.name);
    EXPECT_EQ(tool.parameters["type"], "object");
    EXPECT_EQ(tool.parameters["additionalProperties"], false);
    EXPECT_FALSE(tool.description.empty());
    // Checked in both directions: an approval tool without a describe function fails, and so does
    // any other tool that has one.
    EXPECT_EQ(tool.kind == ToolKind::NeedsApproval, static_cast<bool>(tool.describe));
    // Compares addresses, so the lookup must answer the very entry in the list. Two tools sharing
    // a name would fail here too.
    EXPECT_EQ(find_tool(tool.name), &tool);
  }
  // The loop above accepts either kind as long as describe agrees with it, so these tools are
  // pinned to approval by name.
  for (const auto* name : {"delete_task", "delete_list", "delete_note", "complete_tasks",
                           "move_tasks", "update_note"}) {
    ASSERT_NE(find_tool(name), nullptr) << name;
    EXPECT_EQ(find_tool(name)->kind, ToolKind::NeedsApproval) << name;
  }
}

}  // namespace
}  // namespace tuvo::assistant
