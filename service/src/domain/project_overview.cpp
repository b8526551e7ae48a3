/*
 * Turns task counts into a rounded percentage and a one-word trend through ordered tests.
 */
#include "domain/project_overview.hpp"

namespace tuvo::domain {

int percentComplete(int completed, int total) {
  if (total <= 0) return 0;
  // One of 8 is 12.5 percent: (200 + 8) / 16 gives 13.
  return (completed * 200 + total) / (2 * total);
}

std::string_view momentumTrend(const ProjectCounts& c) {
  // Tested first, so a fully completed project reads done even while on hold.
  if (c.projectStatus == "done" || (c.totalTasks > 0 && c.completedTasks == c.totalTasks)) {
    return "done";
  }
  if (c.projectStatus == "on_hold" || c.projectStatus == "someday") return "parked";
  if (c.totalTasks == 0) return "steady";
  if (c.completedLast7 == 0) return "stalled";
  if (c.completedLast7 > c.completedPrev7) return "accelerating";
  if (c.completedLast7 < c.completedPrev7) return "slowing";
  return "steady";
}

}  // namespace tuvo::domain
