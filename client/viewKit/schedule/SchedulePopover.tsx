// The schedule picker in a popover under its anchor (6 px below, kept 8 px inside the window,
// flipped above when it would run off the bottom). A press outside, a secondary click or Escape
// closes it; so does picking a date.

import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import type { RecurrenceRule } from "../../protocol";
import { MOTION, motionDuration } from "../../services";
import { Popover } from "../../ui";
import { SchedulePickerPanel } from "./SchedulePickerPanel";

export interface SchedulePopoverProps {
  open: boolean;
  onClose: () => void;
  anchorRef: RefObject<HTMLElement | null>;
  dueAt: string | null;
  onPickDue: (dueAt: string | null) => void;
  recurrence?: RecurrenceRule | null;
  /** With it, the repeat presets are offered. */
  onChangeRepeat?: (recurrence: RecurrenceRule | null) => void;
}

export function SchedulePopover({
  open,
  onClose,
  anchorRef,
  dueAt,
  onPickDue,
  recurrence,
  onChangeRepeat,
}: SchedulePopoverProps) {
  const [closing, setClosing] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );
  useEffect(() => {
    if (open) setClosing(false);
  }, [open]);

  // Plays the closing animation, then closes.
  const close = useCallback(() => {
    const wait = motionDuration(MOTION.fast);
    if (wait <= 0) {
      onClose();
      return;
    }
    setClosing(true);
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(onClose, wait);
  }, [onClose]);

  return (
    <Popover
      open={open}
      onClose={close}
      anchorRef={anchorRef}
      placement="bottom-start"
      aria-label="Schedule"
      className={
        closing ? "tuvo-schedule-popover tuvo-schedule-popover--closing" : "tuvo-schedule-popover"
      }
      autoFocus={false}
    >
      <SchedulePickerPanel
        value={dueAt}
        onPick={onPickDue}
        onDone={close}
        recurrence={recurrence ?? null}
        onRecurrence={onChangeRepeat}
      />
    </Popover>
  );
}
