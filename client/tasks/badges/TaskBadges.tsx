import { memo, type ReactNode } from "react";
import { Bell, Clock, Hourglass, Image, ListTree, Lock, Repeat, Zap } from "lucide-react";
import type { LucideIcon } from "lucide-react";
import type { Task } from "../../protocol/records";
import { useSetting } from "../../services/settings";
import { Icon, Tooltip } from "../../ui";
import { LabelPill } from "../LabelPill";
import { PriorityFlag } from "../PriorityFlag";
import { taskBadges, type BadgeTask, type TaskBadge } from "./badgeRules";
import { DueBadge } from "./DueBadge";
import { useTaskBadgeServices } from "./taskBadgeServices";
import { useToday } from "./useToday";
import "./badges.css";

export interface TaskBadgesProps {
  task: BadgeTask & Pick<Task, "id">;
  /** Show the subtask count. */
  showSubtasks?: boolean;
  /** Leave the due date out (the Today filter, the due column). */
  hideDue?: boolean;
  /** Show the estimate as a badge. */
  showTime?: boolean;
}

const ICONS: Partial<Record<TaskBadge["kind"], LucideIcon>> = {
  effort: Clock,
  deferred: Hourglass,
  blocked: Lock,
  next: Zap,
  reminder: Bell,
  attachments: Image,
  repeat: Repeat,
  subtasks: ListTree,
};

function Plain({ badge, title }: { badge: TaskBadge & { text: string }; title?: string }) {
  const icon = ICONS[badge.kind];
  const body = (
    <span className={`tuvo-badge tuvo-badge--${badge.kind}`}>
      {icon && <Icon icon={icon} size={12} />}
      <span>{badge.text}</span>
    </span>
  );
  return title ? (
    <Tooltip content={title} describe>
      {body}
    </Tooltip>
  ) : (
    body
  );
}

/**
 * The badge line after a task's title, in a fixed order: estimate, deferred, blocked, next action,
 * priority, labels, due, reminder, attachments, repeat, subtasks. Redraws only when the task,
 * the flags, the shown due date, the setting or the day change.
 */
export const TaskBadges = memo(function TaskBadges({
  task,
  showSubtasks = false,
  hideDue = false,
  showTime = false,
}: TaskBadgesProps) {
  const services = useTaskBadgeServices();
  const shownDue = services.useShownDue(task.id, task.dueAt);
  const showTimeEstimate = useSetting("showTimeEstimate");
  useToday();
  const badges = taskBadges(task, {
    showSubtasks,
    hideDue,
    showTime,
    showTimeEstimate,
    shownDue,
    now: new Date(),
  });
  if (badges.length === 0) return null;

  const items: ReactNode[] = badges.map((badge, index) => {
    const key = `${badge.kind}-${index}`;
    switch (badge.kind) {
      case "priority":
        return <PriorityFlag key={key} level={badge.level} size={12} />;
      case "label":
        return (
          <LabelPill key={key} name={badge.text} className="tuvo-badge-label">
            {badge.text}
          </LabelPill>
        );
      case "due":
        return (
          <DueBadge
            key={key}
            task={task}
            shownDue={shownDue ?? ""}
            text={badge.text}
            overdue={badge.overdue}
          />
        );
      case "next":
        return <Plain key={key} badge={badge} />;
      case "subtasks":
        return <Plain key={key} badge={badge} />;
      default:
        return <Plain key={key} badge={badge} title={badge.title} />;
    }
  });
  return <span className="tuvo-badges">{items}</span>;
});
