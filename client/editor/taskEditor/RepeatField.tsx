// The repeat row: does not repeat / on a schedule / after I complete it; while a rule exists,
// "every", the interval and the unit (and "after I finish" after a completion), the weekday chips
// of a weekly schedule, and a line saying how it repeats.

import { useEffect, useState, type KeyboardEvent } from "react";
import type { RecurrenceRule } from "../../protocol";
import { cx } from "../../ui";
import {
  REPEAT_CHOICES,
  UNIT_CHOICES,
  WEEKDAY_CHIPS,
  repeatChoiceOf,
  repeatHint,
  ruleForChoice,
  toggleWeekday,
  withInterval,
  withUnit,
  type RepeatChoice,
} from "./editorModel";

export interface RepeatFieldProps {
  rule: RecurrenceRule | null;
  onChange: (rule: RecurrenceRule | null) => void;
}

export function RepeatField({ rule, onChange }: RepeatFieldProps) {
  const [interval, setInterval] = useState(String(rule?.interval ?? 1));
  useEffect(() => setInterval(String(rule?.interval ?? 1)), [rule?.interval]);

  const saveInterval = () => {
    if (!rule) return;
    const next = withInterval(rule, interval);
    setInterval(String(next.interval));
    if (next.interval !== rule.interval) onChange(next);
  };
  const onIntervalKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      event.currentTarget.blur();
    }
  };

  return (
    <div className="te-repeat">
      <div className="te-repeat__line">
        <select
          className="te-control"
          aria-label="Repeat"
          value={repeatChoiceOf(rule)}
          onChange={(e) => onChange(ruleForChoice(e.target.value as RepeatChoice, rule))}
        >
          {REPEAT_CHOICES.map((c) => (
            <option key={c.value} value={c.value}>
              {c.label}
            </option>
          ))}
        </select>
        {rule && (
          <>
            <span>every</span>
            <input
              className="te-control te-repeat__interval"
              type="number"
              min={1}
              aria-label="Repeat interval"
              value={interval}
              onChange={(e) => setInterval(e.target.value)}
              onBlur={saveInterval}
              onKeyDown={onIntervalKey}
            />
            <select
              className="te-control"
              aria-label="Repeat unit"
              value={rule.freq}
              onChange={(e) => onChange(withUnit(rule, e.target.value as RecurrenceRule["freq"]))}
            >
              {UNIT_CHOICES.map((u) => (
                <option key={u.value} value={u.value}>
                  {u.label}
                </option>
              ))}
            </select>
            {rule.mode === "afterCompletion" && <span>after I finish</span>}
          </>
        )}
      </div>
      {rule?.mode === "fixed" && rule.freq === "week" && (
        <div className="te-repeat__days" role="group" aria-label="Repeat on">
          {WEEKDAY_CHIPS.map((name, day) => {
            const on = rule.weekdays?.includes(day) ?? false;
            return (
              <button
                key={name}
                type="button"
                className={cx("te-chip", on && "te-chip--on")}
                aria-pressed={on}
                onClick={() => onChange(toggleWeekday(rule, day))}
              >
                {name}
              </button>
            );
          })}
        </div>
      )}
      {rule && <p className="te-repeat__hint">{repeatHint(rule)}</p>}
    </div>
  );
}
