// Progress of goals and their key results, and the advice composed from it. Pure rules: the reads
// gather the counts, these turn them into whole percents (0–100) the interface shows as they are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/instant.hpp"

namespace tuvo::domain {

// A number moving from `start` to `target` (either way): the share of the way covered, rounded
// half up and held to 0–100. When start and target are equal, reaching the target is 100.
int metricProgress(double start, double target, double current);

// The rounded mean of the key results' progress; 0 for a goal without key results.
int goalProgress(const std::vector<int>& keyResults);

// The share of the goal's timeline behind `now`, from `start` (the goal's creation) to `end` (its
// target date), held to 0–1. A timeline of no width is 1 from its end on and 0 before it.
double elapsedShare(Instant start, Instant end, Instant now);

// Whether the progress lags the timeline: more than 12 points behind the elapsed share, or short
// of 100 once the timeline is over.
bool behindTimeline(int progress, double elapsed);

// What the advice looks at.
struct GoalFacts {
  bool simpleMode = false;  // "milestone" instead of "key result"
  bool archived = false;
  int progress = 0;
  int keyResults = 0;
  std::optional<int> daysLeft;  // none without a target date; negative once it has passed
  std::optional<double> elapsed;
  int linkedOverdue = 0;
  // Key results whose linked list, or every linked task, is gone.
  struct Unlinked {
    std::string title;
    bool list = false;
  };
  std::vector<Unlinked> unlinked;
};

// At most three short pieces of advice, most pressing first.
std::vector<std::string> goalRecommendations(const GoalFacts& facts);

}  // namespace tuvo::domain
