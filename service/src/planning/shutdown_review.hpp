#pragma once
// The evening review of one local day: the tasks completed during it, the open ones that were due
// or scheduled to start during it, and the journal question.
#include <string>
#include <vector>

#include "domain/shutdown.hpp"
#include "domain/zone.hpp"
#include "store/database.hpp"
#include "store/tasks.hpp"

namespace tuvo::planning {

struct ShutdownReview {
  domain::ShutdownDay day;
  std::vector<store::TaskRead> completed;
  std::vector<store::TaskRead> slipped;
  std::string journal_prompt;
};

ShutdownReview read_shutdown_review(store::Database& db, const std::string& user_id,
                                    const domain::Zone& zone, domain::LocalDays day);

}  // namespace tuvo::planning
