// The task editor's rules as plain functions: the title a paste makes, labels and estimates as
// typed, the choices of the Details section, the repeat rule, and the edits still to save when
// the panel goes away.

import type { RecurrenceRule, Status, Task, TaskType } from "../../protocol";
import { instantFromLocalInput, localInputValue } from "../../tasks";

/** The title field grows with its text up to this height, then scrolls. */
export const TITLE_MAX_PX = 120;
export const DESCRIPTION_MIN_PX = 92;

/** Title text with line breaks (a paste): its first non-blank line is the title, the rest goes
 * before the description (a blank line between), both trimmed. `description` is null when the
 * text had nothing after its first line. */
export function splitTitleText(
  text: string,
  description: string,
): { title: string; description: string | null } {
  const lines = text.split(/\r\n|\r|\n/);
  const first = lines.findIndex((line) => line.trim() !== "");
  if (first < 0) return { title: "", description: null };
  const rest = lines
    .slice(first + 1)
    .join("\n")
    .trim();
  if (!rest) return { title: lines[first].trim(), description: null };
  return {
    title: lines[first].trim(),
    description: description.trim() ? `${rest}\n\n${description}` : rest,
  };
}

export const labelsText = (tags: readonly string[]): string => tags.join(", ");

/** The comma-separated parts, trimmed, empty ones dropped. */
export function parseLabels(text: string): string[] {
  return text
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "");
}

export const sameLabels = (a: readonly string[], b: readonly string[]): boolean =>
  a.length === b.length && a.every((tag, i) => tag === b[i]);

export const estimateText = (effort: number | null): string =>
  effort === null || effort === undefined ? "" : String(effort);

/** Minutes as typed: none when empty or unreadable, whole minutes, never below 0. */
export function parseEstimate(text: string): number | null {
  const trimmed = text.trim();
  if (!trimmed) return null;
  const value = Number(trimmed);
  if (!Number.isFinite(value)) return null;
  return Math.max(0, Math.round(value));
}

/** What the editor's text fields hold: typed locally, saved on leaving the field. */
export interface LocalTexts {
  title: string;
  description: string;
  labels: string;
  estimate: string;
  /** Local date-and-time field values ("" for none). */
  startAt: string;
  hideUntil: string;
}

type TextTask = Pick<
  Task,
  "title" | "description" | "contextTags" | "effort" | "startAt" | "hideUntil"
>;

export function localTextsOf(task: TextTask): LocalTexts {
  return {
    title: task.title,
    description: task.description,
    labels: labelsText(task.contextTags),
    estimate: estimateText(task.effort),
    startAt: localInputValue(task.startAt),
    hideUntil: localInputValue(task.hideUntil),
  };
}

/** The local texts as a patch of only what differs from the task (unreadable dates left out). */
export function unsavedEdits(task: TextTask, local: Partial<LocalTexts>): Partial<Task> {
  const patch: Partial<Task> = {};
  if (local.title !== undefined) {
    const title = local.title.trim();
    if (title && title !== task.title) patch.title = title;
  }
  if (local.description !== undefined && local.description !== task.description) {
    patch.description = local.description;
  }
  if (local.labels !== undefined) {
    const tags = parseLabels(local.labels);
    if (!sameLabels(tags, task.contextTags)) patch.contextTags = tags;
  }
  if (local.estimate !== undefined) {
    const effort = parseEstimate(local.estimate);
    if (effort !== (task.effort ?? null)) patch.effort = effort;
  }
  for (const key of ["startAt", "hideUntil"] as const) {
    const text = local[key];
    if (text === undefined) continue;
    const at = text.trim() ? instantFromLocalInput(text) : null;
    if (text.trim() && at === null) continue;
    if (at !== task[key] && localInputValue(at) !== localInputValue(task[key])) patch[key] = at;
  }
  return patch;
}

// --- Details ------------------------------------------------------------------------------------

export const PRIORITY_OPTIONS = [
  { value: 0, label: "None" },
  { value: 1, label: "Low" },
  { value: 2, label: "Medium" },
  { value: 3, label: "High" },
] as const;

export interface Choice {
  value: string;
  label: string;
}

/** "No status", the list's board, and the task's own status when the board lacks it. */
export function statusChoices(
  board: readonly Status[],
  current: string | null,
  all: readonly Status[],
): Choice[] {
  const out: Choice[] = [
    { value: "", label: "No status" },
    ...board.map((s) => ({ value: s.id, label: s.name })),
  ];
  if (current && !board.some((s) => s.id === current)) {
    out.push({ value: current, label: all.find((s) => s.id === current)?.name ?? "Other status" });
  }
  return out;
}

/** "No type", every type, and the task's type under its own name when no longer registered. */
export function typeChoices(types: readonly TaskType[], current: string | null): Choice[] {
  const out: Choice[] = [{ value: "", label: "No type" }];
  if (current && !types.some((t) => t.name === current)) {
    out.push({ value: current, label: current });
  }
  for (const t of types) out.push({ value: t.name, label: t.name });
  return out;
}

/** The best-time choices; the first reads the type's default when it has one. */
export function bestTimeChoices(typeBestTime: string | null | undefined): Choice[] {
  return [
    { value: "", label: typeBestTime ? `Type default (${typeBestTime})` : "No preference" },
    { value: "morning", label: "Morning" },
    { value: "afternoon", label: "Afternoon" },
    { value: "evening", label: "Evening" },
    { value: "any", label: "Any time" },
  ];
}

/** "Mark complete", or "Completed · " and the completion's short date. */
export function completionText(completedAt: string | null, locale?: string): string {
  if (!completedAt) return "Mark complete";
  const date = new Date(completedAt);
  const text = date.toLocaleDateString(locale, { month: "short", day: "numeric", year: "numeric" });
  return `Completed \u00b7 ${text}`;
}

/** "1,234 chars": the number of characters with the locale's digit grouping. */
export function characterCount(text: string, locale?: string): string {
  return `${[...text].length.toLocaleString(locale)} chars`;
}

// --- Repeat -------------------------------------------------------------------------------------

export type RepeatChoice = "none" | "fixed" | "afterCompletion";

export const REPEAT_CHOICES: readonly { value: RepeatChoice; label: string }[] = [
  { value: "none", label: "Does not repeat" },
  { value: "fixed", label: "On a schedule" },
  { value: "afterCompletion", label: "After I complete it" },
];

export const UNIT_CHOICES: readonly { value: RecurrenceRule["freq"]; label: string }[] = [
  { value: "day", label: "day(s)" },
  { value: "week", label: "week(s)" },
  { value: "month", label: "month(s)" },
  { value: "year", label: "year(s)" },
];

export const WEEKDAY_CHIPS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"] as const;
const WEEKDAY_NAMES = [
  "Sunday",
  "Monday",
  "Tuesday",
  "Wednesday",
  "Thursday",
  "Friday",
  "Saturday",
] as const;

export const repeatChoiceOf = (rule: RecurrenceRule | null): RepeatChoice =>
  rule ? (rule.mode === "afterCompletion" ? "afterCompletion" : "fixed") : "none";

/** A rule keeps `weekdays` only when it is a fixed weekly one with some. */
function tidy(rule: RecurrenceRule): RecurrenceRule {
  const { weekdays, ...rest } = rule;
  if (rule.mode !== "fixed" || rule.freq !== "week" || !weekdays || weekdays.length === 0) {
    return rest;
  }
  return { ...rest, weekdays: [...new Set(weekdays)].sort((a, b) => a - b) };
}

/** The rule a repeat choice saves: the current rule's unit, interval and days kept when there
 * is one; else every day after completion, or every week on a schedule. */
export function ruleForChoice(
  choice: RepeatChoice,
  current: RecurrenceRule | null,
): RecurrenceRule | null {
  if (choice === "none") return null;
  if (current) return tidy({ ...current, mode: choice });
  return { mode: choice, freq: choice === "afterCompletion" ? "day" : "week", interval: 1 };
}

/** The interval as typed: the larger of 1 and the number, 1 when it is not a number. */
export function parseInterval(text: string): number {
  const value = Math.floor(Number(text));
  return Number.isFinite(value) ? Math.max(1, value) : 1;
}

export const withInterval = (rule: RecurrenceRule, text: string): RecurrenceRule =>
  tidy({ ...rule, interval: parseInterval(text) });

export const withUnit = (rule: RecurrenceRule, freq: RecurrenceRule["freq"]): RecurrenceRule =>
  tidy({ ...rule, freq });

export function toggleWeekday(rule: RecurrenceRule, day: number): RecurrenceRule {
  const days = rule.weekdays ?? [];
  const next = days.includes(day) ? days.filter((d) => d !== day) : [...days, day];
  return tidy({ ...rule, weekdays: next });
}

function unitWord(rule: RecurrenceRule): string {
  return rule.interval === 1 ? rule.freq : `${rule.freq}s`;
}

/** "Repeats every week on Monday, Friday." / "Repeats 2 days after each completion." */
export function repeatHint(rule: RecurrenceRule): string {
  if (rule.mode === "afterCompletion") {
    return `Repeats ${rule.interval} ${unitWord(rule)} after each completion.`;
  }
  const every = rule.interval === 1 ? unitWord(rule) : `${rule.interval} ${unitWord(rule)}`;
  const days =
    rule.freq === "week" && rule.weekdays && rule.weekdays.length > 0
      ? ` on ${rule.weekdays.map((d) => WEEKDAY_NAMES[d]).join(", ")}`
      : "";
  return `Repeats every ${every}${days}.`;
}
