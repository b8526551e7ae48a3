/*
 * Computes progress as whole percents and the elapsed part of a timeline, and picks advice from a
 * set of facts. goalRecommendations does not compute progress itself: it takes the finished
 * figures and asks behindTimeline whether they lag.
 */
#include "domain/goal_progress.hpp"

#include <algorithm>
#include <cmath>

namespace tuvo::domain {

namespace {

constexpr std::size_t kMaxAdvice = 3;
constexpr double kBehindPoints = 12;

}  // namespace

// Dividing by the signed distance makes falling targets work too: from 80 to 70 with a current
// value of 75, -5 / -10 gives 50. Values that are not finite give 0.
int metricProgress(double start, double target, double current) {
  if (!std::isfinite(start) || !std::isfinite(target) || !std::isfinite(current)) return 0;
  if (target == start) return current >= target ? 100 : 0;
  const double share = std::clamp((current - start) / (target - start), 0.0, 1.0);
  return static_cast<int>(std::floor(share * 100 + 0.5));
}

int goalProgress(const std::vector<int>& keyResults) {
  if (keyResults.empty()) return 0;
  long long sum = 0;
  for (const int p : keyResults) sum += std::clamp(p, 0, 100);
  const auto n = static_cast<long long>(keyResults.size());
  // Rounds half up in whole numbers: 50 and 51 give (2 × 101 + 2) / 4 = 51.
  return static_cast<int>((2 * sum + n) / (2 * n));
}

double elapsedShare(Instant start, Instant end, Instant now) {
  if (end <= start) return now >= end ? 1.0 : 0.0;
  const double share =
      static_cast<double>((now - start).count()) / static_cast<double>((end - start).count());
  return std::clamp(share, 0.0, 1.0);
}

bool behindTimeline(int progress, double elapsed) {
  // Halfway through, 38 is still on pace and 37 is behind. The second test catches a finished
  // timeline with, say, 90, which the 12 points of slack would let pass.
  return progress < elapsed * 100 - kBehindPoints || (elapsed >= 1 && progress < 100);
}

std::vector<std::string> goalRecommendations(const GoalFacts& f) {
  const std::string noun = f.simpleMode ? "milestone" : "key result";
  std::vector<std::string> out;
  // Pieces beyond the limit are dropped silently, so the order of the calls below is the order of
  // importance.
  const auto add = [&](std::string text) {
    if (out.size() < kMaxAdvice) out.push_back(std::move(text));
  };
  if (f.keyResults == 0) {
    add("Add a first " + noun + " to start measuring progress.");
    if (!f.daysLeft) add("Set a target date to see whether the goal is on pace.");
    return out;
  }
  for (const auto& u : f.unlinked) {
    add(u.list ? "\xE2\x80\x9C" + u.title +
                     "\xE2\x80\x9D lost its list \xE2\x80\x94 link another "
                     "one or remove it."
               : "\xE2\x80\x9C" + u.title +
                     "\xE2\x80\x9D has no linked tasks left \xE2\x80\x94 "
                     "link new ones or remove it.");
  }
  // A complete goal gets no advice on dates or overdue tasks.
  if (f.progress >= 100) {
    if (!f.archived) {
      add("Every " + noun + " is complete \xE2\x80\x94 archive the goal to keep the list tidy.");
    }
    return out;
  }
  // A passed target date takes the place of the pace remark, so the two never appear together.
  if (f.daysLeft && *f.daysLeft < 0) {
    add("The target date has passed \xE2\x80\x94 move it or close out the remaining work.");
  } else if (f.elapsed && behindTimeline(f.progress, *f.elapsed)) {
    add("Progress is behind the timeline \xE2\x80\x94 focus on the " + noun + "s furthest behind.");
  }
  if (f.linkedOverdue == 1) {
    add("1 tracked task is overdue \xE2\x80\x94 reschedule or finish it.");
  } else if (f.linkedOverdue > 1) {
    add(std::to_string(f.linkedOverdue) +
        " tracked tasks are overdue \xE2\x80\x94 reschedule or finish them.");
  }
  if (!f.daysLeft) add("Set a target date to see whether the goal is on pace.");
  return out;
}

}  // namespace tuvo::domain
