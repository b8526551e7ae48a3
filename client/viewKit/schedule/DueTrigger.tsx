// The editor's due-date field: a field-styled button with the friendly label of the date (or the
// empty text) that opens the schedule popover without repeat presets; while a date is set a clear
// control picks none without opening it.

import { CalendarDays, X } from "lucide-react";
import { useRef, useState } from "react";
import { friendlyDueLabel } from "../../tasks";
import { Icon, IconButton } from "../../ui";
import { SchedulePopover } from "./SchedulePopover";
import "./schedule.css";

export interface DueTriggerProps {
  value: string | null;
  onPick: (dueAt: string | null) => void;
  emptyText?: string;
  /** The button's accessible name (default "Due date"). */
  label?: string;
  /** The clear control's name (default "Clear due date"). */
  clearLabel?: string;
}

export function DueTrigger({
  value,
  onPick,
  emptyText = "No due date",
  label = "Due date",
  clearLabel = "Clear due date",
}: DueTriggerProps) {
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLButtonElement>(null);
  const text = value ? friendlyDueLabel(value) : "";
  return (
    <span className="tuvo-due-trigger">
      <button
        ref={anchor}
        type="button"
        className="tuvo-due-trigger__button"
        aria-label={`${label}: ${text || emptyText}`}
        aria-haspopup="dialog"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
      >
        <Icon icon={CalendarDays} size={14} />
        <span className={text ? undefined : "tuvo-due-trigger__empty"}>{text || emptyText}</span>
      </button>
      {value && (
        <IconButton
          label={clearLabel}
          icon={X}
          size="sm"
          className="tuvo-due-trigger__clear"
          onClick={() => onPick(null)}
        />
      )}
      <SchedulePopover
        open={open}
        onClose={() => setOpen(false)}
        anchorRef={anchor}
        dueAt={value}
        onPickDue={onPick}
      />
    </span>
  );
}
