#pragma once
// The daily progress samples of key results: one per key result and local day of its owner, the
// day's latest value, kept from the day 30 days ago on (as devices keep their own trend). Goal
// reads record what they computed; an hourly chore records every account's key results, so days
// nobody looked at have their sample too.
#include <string>
#include <vector>

#include "records/goal_views.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

inline constexpr int kProgressHistoryDays = 30;

// Writes today's sample of each key result of `goals` whose stored sample differs (one write
// transaction, only when something changed), and forgets the owner's samples older than the
// history. Answers how many samples it wrote.
int record_goal_progress(store::Database& db, const std::string& owner_id,
                         const std::vector<records::GoalView>& goals,
                         const records::GoalClock& clock);

// Computes and records the progress of every account's key results in the account's own zone.
// Answers how many samples it wrote.
int record_all_goal_progress(store::Database& db, domain::Instant now);

// The first local day the history keeps, for "today" in `clock`: the day 30 days ago.
std::string first_history_day(const records::GoalClock& clock);

}  // namespace tuvo::commands
