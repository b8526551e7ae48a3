// The gap planner: open slots of the working day around busy time, and the tasks proposed for
// each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/gap_plan.hpp"

namespace tuvo::domain {
namespace {

Instant at(const char* iso) { return *parseInstant(iso); }

// horizon counts days with today as the first, so 1 plans today alone. Fields not set here keep
// the defaults of GapPlanInput, which the labels below show as a working day from 09:00 to 18:00.
GapPlanInput berlin(const char* now, int horizon = 1) {
  GapPlanInput in;
  in.now = at(now);
  in.zone = *Zone::named("Europe/Berlin");
  in.horizonDays = horizon;
  return in;
}

std::vector<std::string> labels(const GapPlan& plan) {
  std::vector<std::string> out;
  for (const auto& g : plan.gaps) out.push_back(g.label);
  return out;
}

PlanTask task(std::string id, std::optional<long long> effort, int priority = 0) {
  PlanTask t;
  t.id = id;
  t.title = "Task " + id;
  t.effort = effort;
  t.priority = priority;
  return t;
}

TEST(GapPlan, WorkingDaysInLocalTimeAcrossADaylightSavingChangeAndWeekends) {
  // Friday 27 March 2026, 08:00 in Berlin; clocks go forward on Sunday the 29th.
  auto in = berlin("2026-03-27T07:00:00Z", 4);
  const auto plan = planGaps(in);
  // Four days from Friday reach Monday, with the weekend skipped. Both slots start at 09:00 local
  // time, which is 08:00 UTC on Friday and 07:00 UTC on Monday; adding whole 24-hour days to
  // Friday's start would miss by an hour.
  EXPECT_EQ(labels(plan),
            (std::vector<std::string>{"Today · 09:00–18:00", "Mon, Mar 30 · 09:00–18:00"}));
  EXPECT_EQ(formatInstant(plan.gaps[0].start), "2026-03-27T08:00:00.000Z");
  EXPECT_EQ(formatInstant(plan.gaps[1].start), "2026-03-30T07:00:00.000Z");
  EXPECT_EQ(plan.freeMinutes, 2 * 540);
  EXPECT_EQ(plan.busyCount, 0);

  in.includeWeekends = true;
  EXPECT_EQ(planGaps(in).gaps.size(), 4u);
}

TEST(GapPlan, BusyTimeIsMergedAndCutOutOfTheDay) {
  auto in = berlin("2026-03-02T06:00:00Z");  // Monday 07:00 in Berlin
  in.minGapMinutes = 30;
  in.busy = {
      {at("2026-03-02T09:00:00Z"), at("2026-03-02T10:00:00Z")},  // 10:00–11:00
      {at("2026-03-02T09:30:00Z"), at("2026-03-02T11:00:00Z")},  // 10:30–12:00, overlapping
      {at("2026-03-02T14:00:00Z"), at("2026-03-02T14:10:00Z")},  // 15:00–15:10
      {at("2026-03-02T16:50:00Z"), at("2026-03-02T17:30:00Z")},  // 17:50–18:30, past the day
      {at("2026-03-02T19:00:00Z"), at("2026-03-02T20:00:00Z")},  // evening, outside
  };
  const auto plan = planGaps(in);
  EXPECT_EQ(labels(plan), (std::vector<std::string>{"Today · 09:00–10:00", "Today · 12:00–15:00",
                                                    "Today · 15:10–17:50"}));
  // Counted after merging: the two overlapping entries are one block, and the evening one lies
  // outside the working day and does not count.
  EXPECT_EQ(plan.busyCount, 3);
  EXPECT_EQ(plan.freeMinutes, 60 + 180 + 160);
  EXPECT_EQ(plan.gaps[1].timeOfDay, TimeOfDay::Afternoon);
  EXPECT_EQ(plan.gaps[0].timeOfDay, TimeOfDay::Morning);
}

TEST(GapPlan, TodayStartsFromNowOnTheNextFiveMinutes) {
  const auto plan = planGaps(berlin("2026-03-02T12:02:10Z"));  // 13:02 in Berlin
  ASSERT_EQ(plan.gaps.size(), 1u);
  // 13:02:10 is rounded up to 13:05, which leaves 4 hours 55 minutes, or 295, until 18:00.
  EXPECT_EQ(plan.gaps[0].label, "Today · 13:05–18:00");
  EXPECT_EQ(plan.gaps[0].durationMinutes, 295);
  EXPECT_TRUE(planGaps(berlin("2026-03-02T17:30:00Z")).gaps.empty());  // after work
}

TEST(GapPlan, ADayThatEndsBeforeItStartsHasNoSlots) {
  auto in = berlin("2026-03-02T06:00:00Z");
  // Equal bounds make a day of no length; the plan comes back empty instead of failing.
  in.workdayStartMin = 600;
  in.workdayEndMin = 600;
  EXPECT_TRUE(planGaps(in).gaps.empty());
}

TEST(GapPlan, TasksFitByLengthTimeOfDayAndUrgencyEachOnce) {
  auto in = berlin("2026-03-02T06:00:00Z");
  in.perGap = 2;
  in.busy = {{at("2026-03-02T09:00:00Z"), at("2026-03-02T12:00:00Z")}};  // slots 09–10, 13–18
  // The order matters: the lines below set bestTime and dueAt by index, 3 for pm and 4 for due.
  // With two places in each of two slots, one of the five tasks has to stay out, and that is
  // quick.
  in.tasks = {task("long", 120, 3), task("quick", 15), task("none", std::nullopt), task("pm", 30),
              task("due", 45)};
  in.tasks[3].bestTime = TimeOfDay::Afternoon;
  in.tasks[4].dueAt = at("2026-03-02T16:00:00Z");
  const auto plan = planGaps(in);
  ASSERT_EQ(plan.gaps.size(), 2u);
  // A planned task refers to in.tasks by index, so that vector must keep its order between
  // planning and this lookup.
  const auto ids = [&](const PlannedGap& g) {
    std::vector<std::string> out;
    for (const auto& p : g.tasks) out.push_back(in.tasks[p.task].id);
    return out;
  };
  // The morning hour cannot take the two-hour task; "due" is due today, "pm" waits.
  EXPECT_EQ(ids(plan.gaps[0]), (std::vector<std::string>{"due", "none"}));
  EXPECT_EQ(ids(plan.gaps[1]), (std::vector<std::string>{"long", "pm"}));
  EXPECT_EQ(plan.filledGaps, 2);
  // The length in the reason is the task's own 45 minutes, not the hour of the slot.
  EXPECT_EQ(plan.gaps[0].tasks[0].reasons,
            (std::vector<std::string>{"Fits the slot (45m)", "Due today"}));
  EXPECT_EQ(plan.gaps[1].tasks[1].reasons,
            (std::vector<std::string>{"Fits the slot (30m)", "Best in the afternoon"}));
  // The same input plans the same way.
  const auto again = planGaps(in);
  for (std::size_t g = 0; g < plan.gaps.size(); ++g)
    EXPECT_EQ(ids(again.gaps[g]), ids(plan.gaps[g]));
}

TEST(GapPlan, SharedContextsAreBatchedAndDeferredTasksWait) {
  auto in = berlin("2026-03-02T06:00:00Z");
  in.perGap = 2;
  in.tasks = {task("a", 30, 2), task("b", 30), task("c", 30), task("later", 30, 3)};
  // a leads on priority. b and c are alike in length and priority and b stands first, so c wins
  // the second place through the context it shares with a. The day has room for more; perGap is
  // what stops at two.
  in.tasks[0].contexts = {"@phone"};
  in.tasks[2].contexts = {"@phone"};
  // later has the highest priority, yet it stays hidden until the planned day is over and is not
  // proposed.
  in.tasks[3].hiddenUntil = at("2026-03-03T00:00:00Z");
  const auto plan = planGaps(in);
  ASSERT_EQ(plan.gaps.size(), 1u);
  ASSERT_EQ(plan.gaps[0].tasks.size(), 2u);
  EXPECT_EQ(in.tasks[plan.gaps[0].tasks[0].task].id, "a");
  EXPECT_EQ(in.tasks[plan.gaps[0].tasks[1].task].id, "c");
  EXPECT_EQ(plan.gaps[0].tasks[1].reasons.back(), "Same context: @phone");
}

TEST(GapPlan, DurationsInHoursAndMinutes) {
  // A part that is zero is left out: 120 gives 2h without minutes, 45 no hours.
  EXPECT_EQ(formatMinutes(45), "45m");
  EXPECT_EQ(formatMinutes(120), "2h");
  EXPECT_EQ(formatMinutes(95), "1h 35m");
}

TEST(GapPlan, StoredTimeOfDayKeysAndTagArraysReadBack) {
  for (const auto t : {TimeOfDay::Morning, TimeOfDay::Afternoon, TimeOfDay::Evening}) {
    EXPECT_EQ(timeOfDayFromKey(std::string(timeOfDayKey(t))), t);
  }
  EXPECT_EQ(timeOfDayFromKey(std::nullopt), std::nullopt);
  // Keys must match exactly: one capital letter is enough to refuse them.
  EXPECT_EQ(timeOfDayFromKey(std::string("Morning")), std::nullopt);
  EXPECT_EQ(timeOfDayFromKey(std::string("night")), std::nullopt);

  const std::vector<std::string> none;
  // Entries that are not strings are skipped one by one, while text that is not a JSON array gives
  // an empty list instead of an error.
  EXPECT_EQ(tagsFromJson(R"(["@phone", 3, null, "@home"])"),
            (std::vector<std::string>{"@phone", "@home"}));
  EXPECT_EQ(tagsFromJson(R"({"a": "b"})"), none);
  EXPECT_EQ(tagsFromJson("[\"broken"), none);
  EXPECT_EQ(tagsFromJson(""), none);
}

}  // namespace
}  // namespace tuvo::domain
