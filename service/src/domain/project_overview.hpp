// The progress figures of a list promoted to a project, and its momentum.
#pragma once

#include <string>
#include <string_view>

namespace tuvo::domain {

struct ProjectCounts {
  int totalTasks = 0;
  int completedTasks = 0;
  int overdueTasks = 0;       // open tasks due before local midnight today
  int completedLast7 = 0;     // completed in the 7 days up to now
  int completedPrev7 = 0;     // completed in the 7 days before those
  std::string projectStatus;  // "planning", "active", "on_hold", "someday", "done"
};

// Whole percent, rounded half up; 0 for an empty project.
int percentComplete(int completed, int total);

// "done": the project is marked done, or every one of its tasks is complete.
// "parked": the project is on hold or set aside for someday.
// "stalled": open work and nothing completed in the last 7 days.
// "accelerating" / "slowing": more / fewer completions in the last 7 days than in the 7 before.
// "steady": otherwise (including a project with no tasks yet).
std::string_view momentumTrend(const ProjectCounts& counts);

}  // namespace tuvo::domain
