#pragma once
// The reads of the planning rituals: the tasks of one local day (what got done and what was due
// or scheduled to start then).
#include <string>
#include <vector>

#include <soci/soci.h>

#include "domain/instant.hpp"
#include "store/tasks.hpp"

namespace tuvo::store {

// The owner's tasks completed in [from, to), and open ones due or starting in [from, to);
// completions first in their order, then the open tasks earliest due (or start) first.
std::vector<TaskRead> tasks_of_day(soci::session& sql, const std::string& owner_id,
                                   domain::Instant from, domain::Instant to);

}  // namespace tuvo::store
