// Which cached families a change event invalidates, and the resync set invalidated after a gap in
// which events may have been missed.

import type { KeyFamily } from "../query/keys";

/** The first key elements invalidated after a reconnect (`ALL_KEYS`). */
export const ALL_KEYS: readonly KeyFamily[] = [
  "tasks",
  "board",
  "dashboard",
  "lists",
  "workspaces",
  "subtree",
  "notes",
  "note",
  "goals",
  "notifications",
  "links",
  "backlinks",
  "activeTimer",
  "taskTime",
  "timeStats",
  "calendarEvents",
  "calendarPrefs",
  "calendarAccounts",
  "recurringBlocks",
  "idealWeekTemplates",
  "quoteReminder",
  "me",
];

/** The families each change event's scope invalidates (`SCOPE_KEYS`); "all" is the resync set. */
export const SCOPE_KEYS: Readonly<Record<string, readonly KeyFamily[]>> = {
  tasks: ["tasks", "board", "dashboard", "subtree", "links", "backlinks", "attachments"],
  lists: ["lists", "board", "tasks", "dashboard"],
  statuses: ["statuses", "board"],
  workspaces: ["workspaces", "lists", "board"],
  notifications: ["notifications"],
  goals: ["goals"],
  notes: ["notes", "note"],
  quotes: ["quoteReminder"],
  time: ["activeTimer", "taskTime", "timeStats"],
  calendar: [
    "tasks",
    "calendarEvents",
    "calendarPrefs",
    "calendarAccounts",
    "recurringBlocks",
    "idealWeekTemplates",
  ],
  all: ALL_KEYS,
};

/** The families `scope` invalidates; nothing for a scope this interface does not know. */
export function familiesOf(scope: string): readonly KeyFamily[] {
  return Object.hasOwn(SCOPE_KEYS, scope) ? (SCOPE_KEYS[scope] ?? []) : [];
}
