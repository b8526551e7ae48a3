/*
 * Sorts the tasks of one local day into completed and slipped, then words the journal question
 * from the two counts. The day's start and end are computed once and used both to query the tasks
 * and to judge them, so the two steps share the same bounds.
 */
#include "planning/shutdown_review.hpp"

#include "store/planning_queries.hpp"

namespace tuvo::planning {

namespace {

std::optional<domain::Instant> instant_of(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return domain::parseInstant(*text);
}

}  // namespace

ShutdownReview read_shutdown_review(store::Database& db, const std::string& user_id,
                                    const domain::Zone& zone, domain::LocalDays day) {
  ShutdownReview review;
  review.day = domain::shutdownDay(zone, day);
  const auto tasks = db.read([&](soci::session& sql) {
    return store::tasks_of_day(sql, user_id, review.day.start, review.day.end);
  });
  for (const auto& read : tasks) {
    const domain::ShutdownFacts facts{instant_of(read.task.completed_at),
                                      instant_of(read.task.due_at), instant_of(read.task.start_at)};
    // Completion is tested first, so a task both due and completed that day counts as completed
    // only. A task that passes neither test is dropped.
    if (domain::completedDuring(review.day, facts)) {
      review.completed.push_back(read);
    } else if (domain::slippedOn(review.day, facts)) {
      review.slipped.push_back(read);
    }
  }
  review.journal_prompt =
      domain::journalPrompt(day, static_cast<long long>(review.completed.size()),
                            static_cast<long long>(review.slipped.size()));
  return review;
}

}  // namespace tuvo::planning
