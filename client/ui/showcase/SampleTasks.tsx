// A few task-like rows built only from tokens, to judge density and contrast in context.

import { useState } from "react";
import { Check, Flag, Repeat } from "lucide-react";
import { formatEffort, useSetting } from "../../services/settings";
import { Icon } from "../Icon";

interface SampleTask {
  title: string;
  minutes?: number;
  due?: { text: string; tone: "overdue" | "today" | "later" };
  label?: { name: string; color: string };
  flagged?: boolean;
  repeats?: boolean;
  done?: boolean;
}

const TASKS: SampleTask[] = [
  {
    title: "Send the quarterly report to Dana",
    minutes: 45,
    due: { text: "Yesterday", tone: "overdue" },
    flagged: true,
  },
  {
    title: "Book flights for the Lisbon offsite",
    minutes: 30,
    due: { text: "Today 14:00", tone: "today" },
    label: { name: "Travel", color: "#0ea5e9" },
  },
  { title: "Water the plants", due: { text: "Today", tone: "today" }, repeats: true },
  {
    title: "Draft onboarding checklist",
    minutes: 90,
    due: { text: "Fri", tone: "later" },
    label: { name: "Work", color: "#a855f7" },
  },
  { title: "Renew passport", done: true },
];

export function SampleTasks() {
  const showEstimate = useSetting("showTimeEstimate");
  const [done, setDone] = useState(() => TASKS.map((t) => t.done ?? false));
  return (
    <ul className="sample-tasks" aria-label="Sample tasks">
      {TASKS.map((task, i) => (
        <li key={task.title} className={`sample-task${i === 1 ? " sample-task--selected" : ""}`}>
          <button
            type="button"
            role="checkbox"
            aria-checked={done[i]}
            aria-label={`Complete ${task.title}`}
            className="sample-task__check"
            onClick={() => setDone((d) => d.map((v, j) => (j === i ? !v : v)))}
          >
            {done[i] && <Icon icon={Check} size={11} strokeWidth={3} />}
          </button>
          <span className={`sample-task__title${done[i] ? " sample-task__title--done" : ""}`}>
            {showEstimate && task.minutes ? (
              <span className="sample-task__estimate">[{formatEffort(task.minutes)}]</span>
            ) : null}
            {task.title}
          </span>
          <span className="sample-task__meta">
            {task.repeats && <Icon icon={Repeat} size={13} className="sample-task__glyph" />}
            {task.label && (
              <span className="sample-task__label">
                <span className="sample-task__dot" style={{ background: task.label.color }} />
                {task.label.name}
              </span>
            )}
            {task.due && !done[i] && (
              <span className={`sample-task__due sample-task__due--${task.due.tone}`}>
                {task.due.text}
              </span>
            )}
            {task.flagged && <Icon icon={Flag} size={13} className="sample-task__flag" />}
          </span>
        </li>
      ))}
    </ul>
  );
}
