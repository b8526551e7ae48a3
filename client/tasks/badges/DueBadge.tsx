import { useCallback, useRef, useState, type MouseEvent } from "react";
import { CalendarDays } from "lucide-react";
import type { RecurrenceRule, Task } from "../../protocol/records";
import { Icon, Tooltip } from "../../ui";
import { useTaskBadgeServices } from "./taskBadgeServices";
import "./badges.css";

export interface DueBadgeProps {
  task: Pick<Task, "id" | "recurrence">;
  /** The due date on screen. */
  shownDue: string;
  text: string;
  overdue: boolean;
}

/**
 * The due date of a task. Pressing it opens the schedule popover: a picked date reschedules the
 * task optimistically, a changed repeat updates its rule.
 */
export function DueBadge({ task, shownDue, text, overdue }: DueBadgeProps) {
  const services = useTaskBadgeServices();
  const reschedule = services.useReschedule?.();
  const update = services.useTaskUpdate?.();
  const SchedulePopover = services.SchedulePopover;
  const [open, setOpen] = useState(false);
  const anchorRef = useRef<HTMLButtonElement>(null);
  const close = useCallback(() => setOpen(false), []);

  const pickDue = useCallback(
    (dueAt: string | null) => reschedule?.(task.id, { dueAt }),
    [reschedule, task.id],
  );
  const changeRepeat = useCallback(
    (recurrence: RecurrenceRule | null) =>
      void update?.(task.id, { recurrence }, "Couldn't change the repeat."),
    [update, task.id],
  );

  const className = `tuvo-badge tuvo-due ${overdue ? "tuvo-due--overdue" : "tuvo-due--due"}`;
  const content = (
    <>
      <Icon icon={CalendarDays} size={12} />
      <span>{text}</span>
    </>
  );

  if (!SchedulePopover || !reschedule || !update) {
    return (
      <span className={className} data-overdue={overdue || undefined}>
        {content}
      </span>
    );
  }

  const press = (event: MouseEvent<HTMLButtonElement>) => {
    event.stopPropagation();
    setOpen((was) => !was);
  };
  return (
    <>
      <Tooltip content="Change due date">
        <button
          ref={anchorRef}
          type="button"
          className={`${className} tuvo-badge--button`}
          aria-haspopup="dialog"
          aria-expanded={open}
          data-overdue={overdue || undefined}
          onClick={press}
          onPointerDown={(event) => event.stopPropagation()}
          onKeyDown={(event) => {
            if (event.key === "Enter" || event.key === " ") event.stopPropagation();
          }}
        >
          {content}
        </button>
      </Tooltip>
      {open && (
        <SchedulePopover
          open={open}
          onClose={close}
          anchorRef={anchorRef}
          dueAt={shownDue}
          recurrence={task.recurrence}
          onPickDue={pickDue}
          onChangeRepeat={changeRepeat}
        />
      )}
    </>
  );
}
