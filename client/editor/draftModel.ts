// The new-task pane's form: seeded from a `DraftInit`, and turned into the create body when
// "Add task" is pressed. Fields the pane has no control for pass from the seed's defaults
// unchanged (for example `isNextAction` from the Flagged filter).

import type { Status, Task } from "../protocol";
import type { NewTaskBody } from "../data/optimistic";
import type { DraftInit } from "../services/editorController";
import { instantFromLocalInput, localInputValue } from "../tasks";

export type BestTimeChoice = "" | "morning" | "afternoon" | "evening" | "any";

export interface DraftForm {
  title: string;
  description: string;
  listId: string;
  /** "" is the list's default status. */
  statusId: string;
  priority: 0 | 1 | 2 | 3;
  /** The estimate in minutes as typed; "" for none. */
  effort: string;
  /** A task-type name; "" for none. */
  type: string;
  bestTime: BestTimeChoice;
  /** Local date-and-time field values; "" for none. */
  dueAt: string;
  startAt: string;
  /** Comma-separated labels. */
  labels: string;
}

export const PRIORITY_CHOICES = [
  { value: 0, label: "None" },
  { value: 1, label: "P1 \u00b7 Low" },
  { value: 2, label: "P2 \u00b7 Medium" },
  { value: 3, label: "P3 \u00b7 High" },
] as const;

export const BEST_TIME_CHOICES: readonly { value: BestTimeChoice; label: string }[] = [
  { value: "", label: "No preference" },
  { value: "morning", label: "Morning" },
  { value: "afternoon", label: "Afternoon" },
  { value: "evening", label: "Evening" },
  { value: "any", label: "Any time" },
];

/** The fields the pane has controls for; every other default passes through. */
const CONTROLLED = new Set<keyof Task>([
  "title",
  "description",
  "listId",
  "statusId",
  "priority",
  "effort",
  "type",
  "bestTime",
  "dueAt",
  "startAt",
  "contextTags",
]);

function priorityOf(value: unknown): DraftForm["priority"] {
  return value === 1 || value === 2 || value === 3 ? value : 0;
}

/** Line breaks typed or pasted into the title become spaces. */
export function singleLine(text: string): string {
  return text.replace(/\r\n|\r|\n/g, " ");
}

export function draftForm(seed: DraftInit, fallbackListId: string | null): DraftForm {
  const d = seed.defaults ?? {};
  return {
    title: singleLine(seed.title ?? ""),
    description: d.description ?? "",
    listId: seed.listId ?? fallbackListId ?? "",
    statusId: seed.statusId ?? "",
    priority: priorityOf(d.priority),
    effort: typeof d.effort === "number" ? String(d.effort) : "",
    type: d.type ?? "",
    bestTime: (d.bestTime ?? "") as BestTimeChoice,
    dueAt: localInputValue(d.dueAt),
    startAt: localInputValue(d.startAt),
    labels: (d.contextTags ?? []).join(", "),
  };
}

/** The status a task in the chosen list gets: the picked one when that list offers it. */
export function effectiveStatus(statusId: string, board: readonly Pick<Status, "id">[]): string {
  return statusId && board.some((s) => s.id === statusId) ? statusId : "";
}

export function labelsOf(text: string): string[] {
  return text
    .split(",")
    .map((part) => part.trim())
    .filter(Boolean);
}

/** Whether "Add task" may be pressed: a title that is not blank and a chosen list. */
export function canAdd(form: DraftForm): boolean {
  return form.title.trim() !== "" && form.listId !== "";
}

export function draftCreateBody(
  form: DraftForm,
  defaults: Partial<Task> | undefined,
  board: readonly Pick<Status, "id">[],
): NewTaskBody {
  const passed: Partial<Task> = {};
  for (const [key, value] of Object.entries(defaults ?? {}) as [keyof Task, unknown][]) {
    if (!CONTROLLED.has(key)) (passed as Record<string, unknown>)[key] = value;
  }
  const status = effectiveStatus(form.statusId, board);
  const effort = form.effort.trim() === "" ? null : Number(form.effort);
  const due = instantFromLocalInput(form.dueAt);
  const start = instantFromLocalInput(form.startAt);
  const tags = labelsOf(form.labels);
  return {
    ...passed,
    title: form.title.trim(),
    listId: form.listId,
    ...(form.description.trim() ? { description: form.description } : {}),
    ...(status ? { statusId: status } : {}),
    priority: form.priority,
    ...(effort !== null && Number.isFinite(effort) && effort >= 0
      ? { effort: Math.round(effort) }
      : {}),
    ...(form.type ? { type: form.type } : {}),
    ...(form.bestTime ? { bestTime: form.bestTime } : {}),
    ...(due ? { dueAt: due } : {}),
    ...(start ? { startAt: start } : {}),
    ...(tags.length > 0 ? { contextTags: tags } : {}),
  };
}
