#pragma once
// Saved views of lists: the remembered view mode per list, the user's personal view states, and a
// list's shared default view. States arrive checked (domain::checkViewState) as JSON text. Each
// publishes "lists" after its commit and answers the user's rows after the change.
#include <string>
#include <vector>

#include "commands/actor.hpp"
#include "store/list_views.hpp"

namespace tuvo::commands {

std::vector<store::ViewModeRow> set_view_mode(const Actor& actor, const std::string& list_id,
                                              const std::string& view);
std::vector<store::ViewStateRow> save_view_state(const Actor& actor, const std::string& list_id,
                                                 const std::string& state_json);
std::vector<store::ViewStateRow> clear_view_state(const Actor& actor, const std::string& list_id);
// The list's default view, for everyone who opens it without a state of their own.
void set_default_view(const Actor& actor, const std::string& list_id,
                      const std::string& state_json);

}  // namespace tuvo::commands
