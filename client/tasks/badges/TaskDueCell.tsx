import { memo } from "react";
import type { Task } from "../../protocol/records";
import { parseInstant } from "../localDays";
import { DueBadge } from "./DueBadge";
import { friendlyDate, friendlyDateShort, isOverdue } from "./friendlyDates";
import { useNarrowWindow } from "./useNarrowWindow";
import { useTaskBadgeServices } from "./taskBadgeServices";
import { useToday } from "./useToday";
import "./badges.css";

export interface TaskDueCellProps {
  task: Pick<Task, "id" | "dueAt" | "completedAt" | "recurrence">;
}

/**
 * The due column of the list view: the due badge with the friendly date (the compact date in a
 * narrow window); an empty cell of the same width when there is no due date.
 */
export const TaskDueCell = memo(function TaskDueCell({ task }: TaskDueCellProps) {
  const services = useTaskBadgeServices();
  const shownDue = services.useShownDue(task.id, task.dueAt);
  const narrow = useNarrowWindow();
  useToday();
  const due = parseInstant(shownDue);
  const now = new Date();
  return (
    <span className="tuvo-due-cell">
      {due && shownDue && (
        <DueBadge
          task={task}
          shownDue={shownDue}
          text={narrow ? friendlyDateShort(due, now) : friendlyDate(due, now)}
          overdue={isOverdue(shownDue, task.completedAt, now)}
        />
      )}
    </span>
  );
});
