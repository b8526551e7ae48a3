// "Plan my day": candidates laid into the free time of the working day in order, around events and
// tasks already scheduled, with their preferences and the notes of a day that does not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/day_plan.hpp"

namespace tuvo::domain {
namespace {

// The parse result is dereferenced unchecked, so pass only valid ISO instants.
Instant at(const char* iso) { return *parseInstant(iso); }

// Monday 2 March 2026 in Berlin (UTC+1), at the given UTC instant.
DayPlanInput berlin(const char* now) {
  // No working hours are set here: the 09:00 to 18:00 day the tests expect is what planDay uses by
  // default.
  DayPlanInput in;
  in.now = at(now);
  in.zone = *Zone::named("Europe/Berlin");
  return in;
}

// An effort of nullopt means no estimate, and planDay then reserves a 30-minute block. Deadline,
// deferral and best time stay unset for the tests to fill in.
DayPlanCandidate candidate(std::string id, CandidateKind kind, std::optional<long long> effort,
                           int priority = 0) {
  DayPlanCandidate c;
  c.id = id;
  c.title = "Task " + id;
  c.kind = kind;
  c.effort = effort;
  c.priority = priority;
  return c;
}

// One string per placement lets a single comparison check order, times and the scheduled mark
// together.
std::vector<std::string> layout(const DayPlan& plan) {
  std::vector<std::string> out;
  for (const auto& p : plan.placements) {
    out.push_back(p.taskId + " " + p.whenLabel + (p.committed ? " (scheduled)" : ""));
  }
  return out;
}

// The pointer leads into the plan's own vector, so the plan must outlive it; an id that was not
// placed gives null.
const DayPlacement* placement(const DayPlan& plan, const std::string& id) {
  for (const auto& p : plan.placements) {
    if (p.taskId == id) return &p;
  }
  return nullptr;
}

TEST(DayPlan, CandidatesFollowOneAnotherInOrderAroundEventsAndScheduledTasks) {
  auto in = berlin("2026-03-02T07:58:00Z");  // 08:58 local: the day starts at 09:00
  in.busy = {{at("2026-03-02T09:30:00Z"), at("2026-03-02T10:00:00Z")}};  // 10:30–11:00
  in.scheduled = {{"s", "Standup", at("2026-03-02T12:00:00Z"), 15},      // 13:00–13:15
                  {"old", "Slipped", at("2026-02-27T12:00:00Z"), 15}};   // last week: ignored
  // This order differs from the expected one, so the result has to come from planDay's own
  // sorting.
  in.candidates = {candidate("next", CandidateKind::NextAction, 60),
                   candidate("today-low", CandidateKind::DueToday, 30),
                   candidate("today-high", CandidateKind::DueToday, 60, 3),
                   candidate("late", CandidateKind::Overdue, std::nullopt),
                   candidate("long", CandidateKind::NextAction, 600)};
  // The first two tasks fill 09:00 to 10:30, where the event begins. The next two continue at
  // 11:00 and end at 12:30, ahead of the standup at 13:00. The 600-minute task is longer than the
  // whole day.
  const auto plan = planDay(in);
  EXPECT_EQ(layout(plan), (std::vector<std::string>{
                              "late Today · 09:00–09:30",
                              "today-high Today · 09:30–10:30",
                              "today-low Today · 11:00–11:30",
                              "next Today · 11:30–12:30",
                              "s Today · 13:00–13:15 (scheduled)",
                          }))
      << "overdue first, then due today by priority, then next actions; a 10-hour task fits "
         "nowhere";
  // Only newly placed candidates count, so the standup makes a fifth placement but not a fifth
  // here.
  EXPECT_EQ(plan.placedCount, 4);
  // 540 minutes less the event and the standup leave 495; time given to candidates is not
  // subtracted.
  EXPECT_EQ(plan.freeMinutes, 9 * 60 - 30 - 15);
  EXPECT_EQ(plan.note, "1 more task doesn't fit the free time left today.");
  EXPECT_EQ(placement(plan, "late")->reasons,
            (std::vector<std::string>{"Overdue", "30m block (no estimate)"}));
  EXPECT_EQ(placement(plan, "today-high")->reasons,
            (std::vector<std::string>{"Due today", "High priority", "1h estimate"}));
  // Placements hold instants and only the label is local: 11:00 in Berlin is 10:00 UTC.
  EXPECT_EQ(formatInstant(placement(plan, "today-low")->start), "2026-03-02T10:00:00.000Z");
  EXPECT_EQ(placement(plan, "next")->durationMinutes, 60);
}

TEST(DayPlan, PreferencesAreKeptWhereTheyFitAndDroppedWhereTheyDoNot) {
  auto in = berlin("2026-03-02T07:58:00Z");
  auto afternoon = candidate("afternoon", CandidateKind::NextAction, 30);
  afternoon.bestTime = TimeOfDay::Afternoon;
  auto deadline = candidate("deadline", CandidateKind::DueToday, 60);
  deadline.dueAt = at("2026-03-02T11:00:00Z");  // 12:00 local
  auto deferred = candidate("deferred", CandidateKind::NextAction, 30);
  // The start moves up to the next five-minute mark, so 15:02 becomes 15:05.
  deferred.hiddenUntil = at("2026-03-02T14:02:00Z");  // 15:02 local
  auto evening = candidate("evening", CandidateKind::NextAction, 30);
  evening.bestTime = TimeOfDay::Evening;
  auto morning = candidate("morning", CandidateKind::NextAction, 30);
  morning.bestTime = TimeOfDay::Morning;
  in.candidates = {afternoon, deadline, deferred, evening, morning};
  in.busy = {{at("2026-03-02T08:00:00Z"), at("2026-03-02T10:30:00Z")}};  // 09:00–11:30
  // After the deadline task, the next actions take their turns by id: afternoon, deferred,
  // evening, morning. The morning task comes last yet lands in the gap at 13:00, since the plan
  // lists placements by start time and not by turn.
  const auto plan = planDay(in);
  EXPECT_EQ(layout(plan), (std::vector<std::string>{
                              "deadline Today · 11:30–12:30",
                              "afternoon Today · 12:30–13:00",
                              "morning Today · 13:00–13:30",
                              "deferred Today · 15:05–15:35",
                              "evening Today · 17:00–17:30",
                          }))
      << "the deadline cannot be met (30 minutes left before it) and is dropped; the morning "
         "is gone by the time the morning task's turn comes; the evening task waits for 17:00; "
         "a deferred task starts once it shows";
  EXPECT_EQ(placement(plan, "afternoon")->reasons,
            (std::vector<std::string>{"Next action", "Best in the afternoon", "30m estimate"}));
  // A preference that was not kept is left out of the reasons, so nothing here mentions the
  // morning.
  EXPECT_EQ(placement(plan, "morning")->reasons,
            (std::vector<std::string>{"Next action", "30m estimate"}));
  // The first reason is the candidate's kind, which puts the preference at index 1.
  EXPECT_EQ(placement(plan, "evening")->reasons[1], "Best in the evening");
}

TEST(DayPlan, ADeadlineLaterTodayIsMetWhenItCanBe) {
  auto in = berlin("2026-03-02T07:58:00Z");
  auto first = candidate("a-first", CandidateKind::Overdue, 120);
  auto due = candidate("b-due", CandidateKind::DueToday, 60);
  // Placed first, the overdue task would run until 11:00 and the due one would end at 12:00, an
  // hour late. Starting the due task at 09:00 ends it at 10:00 and costs the other only an hour's
  // delay.
  due.dueAt = at("2026-03-02T10:00:00Z");  // 11:00 local
  in.candidates = {first, due};
  const auto plan = planDay(in);
  EXPECT_EQ(layout(plan),
            (std::vector<std::string>{"b-due Today · 09:00–10:00", "a-first Today · 10:00–12:00"}))
      << "the overdue task goes first in order, but the due task is placed where it ends in "
         "time";
}

TEST(DayPlan, NotesForADayThatIsOverOrEmpty) {
  auto late = berlin("2026-03-02T17:30:00Z");  // 18:30 local: the working day is over
  late.candidates = {candidate("x", CandidateKind::DueToday, 30)};
  const auto over = planDay(late);
  EXPECT_TRUE(over.placements.empty());
  // Half an hour past the end of the day counts as 0 free minutes, not as a negative number.
  EXPECT_EQ(over.freeMinutes, 0);
  EXPECT_EQ(over.note, "No free working time is left today.");

  // There is free time here but no candidate, which has its own note, distinct from the one for a
  // day that is over.
  const auto empty = planDay(berlin("2026-03-02T07:58:00Z"));
  EXPECT_TRUE(empty.placements.empty());
  EXPECT_EQ(empty.note,
            "Nothing is overdue, due today or flagged — flag a few next actions to plan them.");
}

TEST(DayPlan, PlacesAtMostTheLimitAndSaysHowManyAreLeft) {
  auto in = berlin("2026-03-02T07:58:00Z");
  // The 540 free minutes hold 54 tasks of ten minutes, so the limit is what stops the placing; a
  // kMaxDayPlacements above 54 would break this test.
  for (int i = 0; i < kMaxDayPlacements + 3; ++i) {
    in.candidates.push_back(
        candidate("t" + std::to_string(100 + i), CandidateKind::NextAction, 10));
  }
  const auto plan = planDay(in);
  EXPECT_EQ(plan.placedCount, kMaxDayPlacements);
  EXPECT_EQ(plan.note, "3 more tasks don't fit the free time left today.");
}

TEST(DayPlan, TheSameInputGivesTheSamePlanAndAnEarlierStartIsNotScheduled) {
  auto in = berlin("2026-03-02T07:58:00Z");
  in.candidates = {candidate("b", CandidateKind::NextAction, 30),
                   candidate("a", CandidateKind::NextAction, 30)};
  EXPECT_EQ(layout(planDay(in)), layout(planDay(in)));
  // Both have the same kind, priority and effort and "b" is listed first, so only the id can put
  // "a" ahead.
  EXPECT_EQ(planDay(in).placements[0].taskId, "a") << "ties break on the id";

  const Zone& zone = in.zone;
  // The bound is the start of the local day, not the current time: midnight in Berlin is 23:00 UTC
  // the day before and still counts, while one minute earlier is yesterday.
  EXPECT_TRUE(isScheduledFrom(zone, in.now, at("2026-03-01T23:00:00Z")));  // 00:00 today
  EXPECT_FALSE(isScheduledFrom(zone, in.now, at("2026-03-01T22:59:00Z")));
}

}  // namespace
}  // namespace tuvo::domain
