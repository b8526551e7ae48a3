// The summary of a goal: the ring of its overall progress, how many key results are on track, its
// timeline with the deadline, the overdue tracked tasks, and a progress bar.

import type { Goal } from "../../protocol";
import { Ring } from "../../ui/charts";
import { STATUS_COLOR, goalStatus, onTrackCount } from "../model/health";
import { dateRangeLabel, deadlineLabel, krNoun } from "../model/labels";
import { Confetti } from "./Confetti";
import { ProgressBar } from "./ProgressBar";

export function GoalSummary({
  goal,
  now,
  celebrating,
}: {
  goal: Goal;
  now: number;
  celebrating: boolean;
}) {
  const color = STATUS_COLOR[goalStatus(goal, now)];
  const deadline = deadlineLabel(goal.stats.daysLeft);
  return (
    <section className="gl-summary" aria-label="Summary">
      <div className="gl-summary__ring">
        <Ring
          value={goal.progress}
          color={color}
          size={88}
          label={`Overall progress ${goal.progress}%`}
        >
          <strong className="gl-summary__percent">{goal.progress}%</strong>
        </Ring>
        {celebrating && <Confetti />}
        <span className="gl-summary__caption">Overall progress</span>
      </div>
      <div className="gl-summary__cells">
        <div className="gl-stat">
          <span className="gl-stat__value">
            {onTrackCount(goal, now)}/{goal.keyResults.length}
          </span>
          <span className="gl-stat__label">
            {krNoun(goal.mode, { plural: true, capital: true })} on track
          </span>
        </div>
        <div className="gl-stat">
          {goal.targetDate ? (
            <>
              <span className="gl-stat__value">
                {dateRangeLabel(goal.createdAt, goal.targetDate)}
              </span>
              <span
                className="gl-stat__label"
                data-late={(goal.stats.daysLeft ?? 0) < 0 || undefined}
              >
                {deadline}
              </span>
            </>
          ) : (
            <span className="gl-stat__label">Target window</span>
          )}
        </div>
        {goal.stats.linkedOverdue > 0 && (
          <div className="gl-stat gl-stat--late">
            <span className="gl-stat__value">{goal.stats.linkedOverdue}</span>
            <span className="gl-stat__label">Overdue tasks</span>
          </div>
        )}
        <ProgressBar value={goal.progress} color={color} label="Overall progress" />
      </div>
    </section>
  );
}
