#pragma once
// What the next-actions queue reads: every open task of the owner (deferred ones included, so a
// parent's open subtasks are known whether or not they show).
#include <string>
#include <vector>

#include <soci/soci.h>

#include "store/tasks.hpp"

namespace tuvo::store {

std::vector<TaskRead> open_tasks_of_owner(soci::session& sql, const std::string& owner_id);

}  // namespace tuvo::store
