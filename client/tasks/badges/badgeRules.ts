import type { Task } from "../../protocol/records";
import { labelHue } from "../labelHue";
import { parseInstant } from "../localDays";
import { priorityLevel, priorityScaleLabel } from "../priority";
import { formatEffort } from "./effortText";
import {
  friendlyDate,
  isOverdue,
  localDateText,
  localDateTimeText,
  type Locale,
} from "./friendlyDates";
import { repeatTexts } from "./repeatText";

/** One badge of a task's badge line, ready to draw. */
export type TaskBadge =
  | { kind: "effort"; text: string; title: string }
  | { kind: "deferred"; text: string; title: string }
  | { kind: "blocked"; text: "Blocked"; title: string }
  | { kind: "next"; text: "Next" }
  | { kind: "priority"; level: 1 | 2 | 3; title: string }
  | { kind: "label"; text: string; hue: number }
  | { kind: "due"; text: string; title: "Change due date"; overdue: boolean }
  | { kind: "reminder"; text: string; title: string }
  | { kind: "attachments"; text: string; title: string }
  | { kind: "repeat"; text: string; title: string }
  | { kind: "subtasks"; text: string };

export type TaskBadgeKind = TaskBadge["kind"];

/** The task fields the badge line reads. */
export type BadgeTask = Pick<
  Task,
  | "effort"
  | "hideUntil"
  | "isNextAction"
  | "priority"
  | "contextTags"
  | "dueAt"
  | "completedAt"
  | "remindAt"
  | "recurrence"
> &
  Partial<Pick<Task, "attachmentCount" | "subtaskCount" | "blocked">>;

export interface BadgeOptions {
  /** The caller shows subtask counts (list rows do; subtask rows do not). */
  showSubtasks?: boolean;
  /** The caller hides the due date (for example the Today filter). */
  hideDue?: boolean;
  /** The caller shows the estimate as a badge. */
  showTime?: boolean;
  /** The `showTimeEstimate` setting. */
  showTimeEstimate: boolean;
  /** The due date on screen: an optimistic reschedule if one is pending, else `dueAt`. */
  shownDue: string | null;
  now: Date;
  locale?: Locale;
}

/** The blocked badge's hover text. */
export const BLOCKED_TITLE = "Waiting on a task that isn't done yet";

const count = (value: number | undefined) =>
  typeof value === "number" && Number.isFinite(value) ? value : 0;

/** The badges of a task, in their fixed order, each only when its condition holds. */
export function taskBadges(task: BadgeTask, options: BadgeOptions): TaskBadge[] {
  const { now, locale } = options;
  const badges: TaskBadge[] = [];

  const effort = formatEffort(task.effort);
  if (options.showTime && options.showTimeEstimate && effort)
    badges.push({ kind: "effort", text: effort, title: `Time estimate: ${effort}` });

  const hideUntil = parseInstant(task.hideUntil);
  if (hideUntil && hideUntil.getTime() > now.getTime())
    badges.push({
      kind: "deferred",
      text: localDateText(hideUntil, now, locale),
      title: `Hidden until ${localDateTimeText(hideUntil, locale)}`,
    });

  if (task.blocked && !task.completedAt)
    badges.push({ kind: "blocked", text: "Blocked", title: BLOCKED_TITLE });

  if (task.isNextAction) badges.push({ kind: "next", text: "Next" });

  const level = priorityLevel(task.priority);
  if (level !== 0) badges.push({ kind: "priority", level, title: priorityScaleLabel(level) });

  for (const tag of task.contextTags ?? [])
    badges.push({ kind: "label", text: tag, hue: labelHue(tag) });

  const due = parseInstant(options.shownDue);
  if (due && !options.hideDue)
    badges.push({
      kind: "due",
      text: friendlyDate(due, now, locale),
      title: "Change due date",
      overdue: isOverdue(options.shownDue, task.completedAt, now),
    });

  const remindAt = parseInstant(task.remindAt);
  if (remindAt && !task.completedAt)
    badges.push({
      kind: "reminder",
      text: friendlyDate(remindAt, now, locale),
      title: `Reminder set for ${localDateTimeText(remindAt, locale)}`,
    });

  const attachments = count(task.attachmentCount);
  if (attachments > 0)
    badges.push({
      kind: "attachments",
      text: String(attachments),
      title: `${attachments} ${attachments === 1 ? "attachment" : "attachments"}`,
    });

  const repeat = task.recurrence ? repeatTexts(task.recurrence) : null;
  if (repeat) badges.push({ kind: "repeat", text: repeat.short, title: repeat.long });

  const subtasks = count(task.subtaskCount);
  if (options.showSubtasks && subtasks > 0)
    badges.push({ kind: "subtasks", text: String(subtasks) });

  return badges;
}
