#pragma once
// The organize suggestions computed from the owner's open tasks (outside archived lists), with
// what the records show of each task (its title and the name of its list).
#include <optional>
#include <string>
#include <vector>

#include "domain/organize.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"

namespace tuvo::planning {

struct OrganizeTaskRef {
  std::string id;
  std::string title;
  std::optional<std::string> list_name;
};

struct OrganizeView {
  std::vector<OrganizeTaskRef> tasks;  // what the suggestions' indices name
  std::vector<domain::OrganizeSuggestion> suggestions;
};

OrganizeView read_organize_suggestions(store::Database& db, const std::string& user_id);

// The list an organize group files into: the owner's list of that name (compared without regard
// to case) that can hold tasks and is not archived, if there is one.
std::optional<store::ListRow> list_for_group(const std::vector<store::ListRow>& lists,
                                             const std::string& name);

}  // namespace tuvo::planning
