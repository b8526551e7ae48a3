// The banner of a list promoted to a project: the "Project" tag, its lifecycle status, the goal
// it rolls up to, its outcome, and (once it has tasks) progress, momentum and overdue count.

import { useQuery } from "@tanstack/react-query";
import { Target } from "lucide-react";
import { Link } from "react-router";
import { queries } from "../../../data";
import type { ListNode } from "../../../protocol";
import { projectStatusColor, projectStatusLabel } from "../../../tasks";
import { Icon, Tooltip } from "../../../ui";
import { progressText, progressWidth, trendHover, trendPill } from "./projectBanner";

interface GoalRef {
  id: string;
  name: string;
}

function useGoalName(goalId: string | null): string | null {
  const goals = useQuery({ ...queries.goals<GoalRef[]>(), enabled: !!goalId }).data;
  if (!goalId || !Array.isArray(goals)) return null;
  return goals.find((goal) => goal.id === goalId)?.name ?? null;
}

export function ProjectBanner({ list }: { list: ListNode }) {
  const overview = useQuery(queries.projectOverview(list.id)).data;
  const goalName = useGoalName(list.goalId);
  const statusColor = projectStatusColor(list.projectStatus);
  const outcome = list.outcome?.trim();
  const trend = overview ? trendPill(overview.momentum?.trend) : null;

  return (
    <section className="lv-banner" aria-label="Project">
      <div className="lv-banner__line">
        <span className="lv-banner__tag">Project</span>
        <span
          className="lv-banner__status"
          style={{ color: statusColor, borderColor: statusColor }}
        >
          <span className="lv-dot" style={{ background: statusColor }} />
          {projectStatusLabel(list.projectStatus)}
        </span>
        {goalName && (
          <Tooltip content={`Rolls up to goal: ${goalName}`}>
            <Link to="/goals" className="lv-banner__goal">
              <Icon icon={Target} size={12} />
              {goalName}
            </Link>
          </Tooltip>
        )}
      </div>
      {outcome && (
        <p className="lv-banner__outcome">
          <span className="lv-banner__label">Outcome:</span> {outcome}
        </p>
      )}
      {overview && overview.totalTasks > 0 && trend && (
        <div className="lv-banner__progress">
          <span
            className="lv-banner__bar"
            role="progressbar"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={progressWidth(overview.percentComplete)}
            aria-label="Project progress"
          >
            <span style={{ width: `${progressWidth(overview.percentComplete)}%` }} />
          </span>
          <span className="lv-banner__text">{progressText(overview)}</span>
          <Tooltip content={trendHover(overview.momentum)}>
            <span className={`lv-trend lv-trend--${trend.tone}`} tabIndex={0}>
              {trend.label}
            </span>
          </Tooltip>
          {overview.overdueTasks > 0 && (
            <span className="lv-banner__overdue">{overview.overdueTasks} overdue</span>
          )}
        </div>
      )}
    </section>
  );
}
