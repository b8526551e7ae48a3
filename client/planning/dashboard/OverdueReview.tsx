// The overdue review at the top of the dashboard: at most once a day it asks what to do with each
// overdue task — move it to today (keeping its time of day), give it a new date (that day at
// 23:59:59) or clear its due date — one at a time or all at once. Every change shows at once on
// the dashboard; a failure puts it back and says so.

import { CalendarDays, Clock, Sun, X, XCircle } from "lucide-react";
import { useState } from "react";
import { useDashboardReschedule, type DueChange } from "../../data/optimistic";
import type { Task } from "../../protocol";
import { endOfPickedDay, localDayKey, overdueLabel, todayKeepingTime, useToday } from "../../tasks";
import { Button, Icon, IconButton, Tooltip } from "../../ui";
import { dismissOverdueReview, useOverdueReviewDismissed } from "./overdueReviewDismissal";

export const REVIEW_TEXT = {
  today: "Couldn't move the task to today.",
  date: "Couldn't reschedule the task.",
  clear: "Couldn't clear the due date.",
  allToday: "Couldn't move all tasks to today.",
  allClear: "Couldn't clear the due dates.",
} as const;

function ReviewRow({
  task,
  onChange,
}: {
  task: Task;
  onChange: (change: DueChange, failure: string) => void;
}) {
  const [picking, setPicking] = useState(false);
  const title = task.title.trim() || "Untitled task";
  const today = localDayKey();
  return (
    <li className="db-review__row">
      <div className="db-review__task">
        <span className="db-review__title">{title}</span>
        <span className="db-review__late">{overdueLabel(task.dueAt)}</span>
      </div>
      <div className="db-review__actions" role="group" aria-label={`What to do with ${title}`}>
        <Tooltip content="Move to Today" describe={false}>
          <Button
            size="sm"
            variant="ghost"
            icon={Sun}
            onClick={() =>
              onChange({ taskId: task.id, dueAt: todayKeepingTime(task.dueAt) }, REVIEW_TEXT.today)
            }
          >
            Today
          </Button>
        </Tooltip>
        {picking ? (
          <input
            type="date"
            className="db-review__date"
            aria-label={`New due date for ${title}`}
            min={today}
            autoFocus
            onBlur={() => setPicking(false)}
            onKeyDown={(event) => {
              if (event.key === "Escape") {
                event.stopPropagation();
                setPicking(false);
              }
            }}
            onChange={(event) => {
              const dueAt = event.target.value >= today ? endOfPickedDay(event.target.value) : null;
              if (!dueAt) return;
              setPicking(false);
              onChange({ taskId: task.id, dueAt }, REVIEW_TEXT.date);
            }}
          />
        ) : (
          <Tooltip content="Pick a new date" describe={false}>
            <Button size="sm" variant="ghost" icon={CalendarDays} onClick={() => setPicking(true)}>
              Date
            </Button>
          </Tooltip>
        )}
        <Tooltip content="Remove due date (no deadline)" describe={false}>
          <IconButton
            label="Remove due date"
            icon={XCircle}
            size="sm"
            variant="ghost"
            tooltip={false}
            onClick={() => onChange({ taskId: task.id, dueAt: null }, REVIEW_TEXT.clear)}
          />
        </Tooltip>
      </div>
    </li>
  );
}

export function OverdueReview({ overdue }: { overdue: readonly Task[] }) {
  useToday();
  const dismissed = useOverdueReviewDismissed();
  const reschedule = useDashboardReschedule();
  if (overdue.length === 0 || dismissed) return null;

  const n = overdue.length;
  const doAll = (dueAt: (task: Task) => string | null, failure: string) => {
    dismissOverdueReview();
    void reschedule(
      overdue.map((task) => ({ taskId: task.id, dueAt: dueAt(task) })),
      failure,
    );
  };
  const one = (change: DueChange, failure: string) => void reschedule([change], failure);

  return (
    <section className="db-review" aria-label="Overdue review">
      <div className="db-review__head">
        <span className="db-review__clock">
          <Icon icon={Clock} size={18} />
        </span>
        <div className="db-review__heading">
          <h2 className="db-review__count">
            {n} overdue {n === 1 ? "task" : "tasks"}
          </h2>
          <p className="db-review__ask">
            What would you like to do with {n === 1 ? "it" : "them"}?
          </p>
        </div>
        <Tooltip content="Not now" describe={false}>
          <IconButton
            label="Dismiss overdue review"
            icon={X}
            size="sm"
            variant="ghost"
            tooltip={false}
            onClick={() => dismissOverdueReview()}
          />
        </Tooltip>
      </div>
      <div className="db-review__all">
        <span className="db-review__all-label">Do all:</span>
        <Button
          size="sm"
          icon={Sun}
          onClick={() => doAll((task) => todayKeepingTime(task.dueAt), REVIEW_TEXT.allToday)}
        >
          Move all to Today
        </Button>
        <Tooltip
          content="Remove the due date from every overdue task (no deadline)"
          describe={false}
        >
          <Button size="sm" icon={XCircle} onClick={() => doAll(() => null, REVIEW_TEXT.allClear)}>
            Clear all due dates
          </Button>
        </Tooltip>
      </div>
      <ul className="db-review__rows">
        {overdue.map((task) => (
          <ReviewRow key={task.id} task={task} onChange={one} />
        ))}
      </ul>
    </section>
  );
}
