#pragma once
// The overview of a list promoted to a project: progress over the list and its nested lists, the
// open tasks overdue in the user's zone, and the momentum of the last two weeks.
#include <string>

#include <soci/soci.h>

#include "domain/project_overview.hpp"
#include "domain/zone.hpp"

namespace tuvo::reads {

// The counts of the user's list `list_id` (404 otherwise), with its project status.
domain::ProjectCounts project_overview(soci::session& sql, const std::string& user_id,
                                       const std::string& list_id, const domain::Zone& zone);

}  // namespace tuvo::reads
