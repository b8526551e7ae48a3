// The schedule picker: a due date typed in plain language (previewed before it is set), one-tap
// days, an exact local date and time, and, when the caller takes them, the repeat presets.
// Dates typed are read relative to the moment the panel opened.

import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import type { RecurrenceRule } from "../../protocol";
import {
  REPEAT_PRESETS,
  dayChips,
  instantFromLocalInput,
  isPresetRule,
  localInputValue,
  parseNaturalDate,
  typedDue,
} from "../../tasks";
import { cx } from "../../ui";
import "./schedule.css";

export const SCHEDULE_PLACEHOLDER = "Type a date \u2014 e.g. next fri 3pm";

export interface SchedulePickerPanelProps {
  /** The due date shown. */
  value: string | null;
  /** A date was picked (null: none). */
  onPick: (dueAt: string | null) => void;
  /** After a date was picked (the popover closes). */
  onDone?: () => void;
  recurrence?: RecurrenceRule | null;
  /** With it, the repeat presets are offered; picking one keeps the panel open. */
  onRecurrence?: (rule: RecurrenceRule | null) => void;
  /** Focus the text field on open (default true). */
  autoFocus?: boolean;
}

function Chip({
  selected,
  onClick,
  children,
}: {
  selected: boolean;
  onClick: () => void;
  children: string;
}) {
  return (
    <button
      type="button"
      className={cx("tuvo-schedule__chip", selected && "tuvo-schedule__chip--on")}
      aria-pressed={selected}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

export function SchedulePickerPanel({
  value,
  onPick,
  onDone,
  recurrence = null,
  onRecurrence,
  autoFocus = true,
}: SchedulePickerPanelProps) {
  const [openedAt] = useState(() => new Date());
  const [text, setText] = useState("");
  const field = useRef<HTMLInputElement>(null);
  const parsed = text.trim() ? parseNaturalDate(text, openedAt) : null;

  useEffect(() => {
    if (autoFocus) field.current?.focus({ preventScroll: true });
  }, [autoFocus]);

  const apply = (dueAt: string | null): void => {
    onPick(dueAt);
    onDone?.();
  };
  const applyTyped = (): void => {
    if (parsed) apply(typedDue(parsed));
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key === "Enter" && !event.nativeEvent.isComposing) {
      event.preventDefault();
      applyTyped();
    }
  };

  return (
    <div className="tuvo-schedule">
      <input
        ref={field}
        className="tuvo-schedule__text"
        value={text}
        placeholder={SCHEDULE_PLACEHOLDER}
        aria-label="Due date in words"
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
        enterKeyHint="done"
      />
      {text.trim() && (
        <button
          type="button"
          className="tuvo-schedule__preview"
          disabled={!parsed}
          onClick={applyTyped}
        >
          {parsed ? (
            <>
              Set to <b>{parsed.label}</b>
            </>
          ) : (
            "Couldn't read that date"
          )}
        </button>
      )}
      <div className="tuvo-schedule__chips" role="group" aria-label="Quick dates">
        {dayChips(openedAt).map((chip) => (
          <Chip key={chip.label} selected={value === chip.dueAt} onClick={() => apply(chip.dueAt)}>
            {chip.label}
          </Chip>
        ))}
        <Chip selected={!value} onClick={() => apply(null)}>
          No date
        </Chip>
      </div>
      <label className="tuvo-schedule__exact">
        <span>Or pick exactly</span>
        <input
          type="datetime-local"
          className="tuvo-schedule__datetime"
          value={localInputValue(value)}
          onChange={(event) => {
            const picked = instantFromLocalInput(event.target.value);
            if (picked) apply(picked);
          }}
        />
      </label>
      {onRecurrence && (
        <div className="tuvo-schedule__repeat" role="group" aria-labelledby="tuvo-schedule-repeat">
          <span id="tuvo-schedule-repeat" className="tuvo-schedule__heading">
            Repeat
          </span>
          <div className="tuvo-schedule__chips">
            <Chip selected={!recurrence} onClick={() => onRecurrence(null)}>
              Never
            </Chip>
            {REPEAT_PRESETS.map((preset) => (
              <Chip
                key={preset.label}
                selected={isPresetRule(recurrence, preset)}
                onClick={() => onRecurrence({ ...preset.rule })}
              >
                {preset.label}
              </Chip>
            ))}
          </div>
        </div>
      )}
    </div>
  );
}
