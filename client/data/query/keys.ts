// The catalogue of cache keys. Every read of service data lives under one of these keys; two keys
// name the same entry when they are deeply equal (record members compare by name, whatever their
// order, and absent members are ignored). The first element names the key's family, which the
// invalidation sets and filters work on.

import type { BoardGroupBy, TaskScope } from "../../protocol";

/** Parameters of a notes listing: {} is the active vault, { archived: true } the archive. */
export interface NotesParams {
  folder?: string;
  label?: string;
  q?: string;
  archived?: boolean;
}

/** The hidden-workspace ids as they appear in keys: a sorted copy, so order never matters. */
export function hiddenKey(ids: readonly string[]): string[] {
  return [...ids].sort();
}

export const qk = {
  me: () => ["me"] as const,
  lists: () => ["lists"] as const,
  archivedLists: () => ["archivedLists"] as const,
  listViewPrefs: () => ["listViewPrefs"] as const,
  listViewStates: () => ["listViewStates"] as const,
  workspaces: () => ["workspaces"] as const,
  workspaceMembers: (workspaceId: string) => ["workspaceMembers", workspaceId] as const,
  workspacePeople: (workspaceId: string) => ["workspace-people", workspaceId] as const,
  statuses: () => ["statuses"] as const,
  listStatuses: (listId: string) => ["statuses", "list", listId] as const,
  labels: () => ["labels"] as const,
  taskTypes: () => ["taskTypes"] as const,
  projectOverview: (listId: string) => ["project-overview", listId] as const,

  /** All task-family entries. */
  tasks: () => ["tasks"] as const,
  /** Every list tree (list view and timeline). */
  trees: () => ["tasks", "tree"] as const,
  taskTree: (listId: string, scope: TaskScope, includeCompleted: boolean, includeHidden: boolean) =>
    ["tasks", "tree", listId, scope, includeCompleted, includeHidden] as const,
  ganttTree: (listId: string, scope: TaskScope) =>
    ["tasks", "tree", listId, scope, "gantt"] as const,
  filterTasks: (filter: string) => ["tasks", "filter", filter] as const,
  calendarTasks: () => ["tasks", "calendar"] as const,
  goalPickerTasks: () => ["tasks", "goal-picker"] as const,
  goalLinkedTasks: () => ["tasks", "goal-linked"] as const,
  board: (scope: TaskScope, listId: string | null, groupBy: BoardGroupBy) =>
    ["board", scope, listId, groupBy] as const,

  subtree: (taskId: string) => ["subtree", taskId] as const,
  links: (taskId: string) => ["links", taskId] as const,
  backlinks: (taskId: string) => ["backlinks", taskId] as const,
  dependencies: (taskId: string) => ["dependencies", taskId] as const,
  taskLists: (taskId: string) => ["taskLists", taskId] as const,
  taskNotes: (taskId: string) => ["taskNotes", taskId] as const,
  taskComments: (taskId: string) => ["taskComments", taskId] as const,
  taskActivity: (taskId: string) => ["taskActivity", taskId] as const,
  attachments: (taskId: string) => ["attachments", taskId] as const,
  taskTime: (taskId: string) => ["taskTime", taskId] as const,

  dashboard: (hidden: readonly string[]) => ["dashboard", hiddenKey(hidden)] as const,
  focus: (hidden: readonly string[]) => ["focus", hiddenKey(hidden)] as const,
  recommend: (minutes: number | null, contexts: readonly string[], hidden: readonly string[]) =>
    ["recommend", minutes, contexts.join(","), hiddenKey(hidden)] as const,
  organize: () => ["organize"] as const,
  activeTimer: () => ["activeTimer"] as const,
  timeStats: () => ["timeStats"] as const,
  goals: () => ["goals"] as const,
  /** The service's daily key-result progress; fetched once, never part of a refresh. */
  goalHistory: () => ["goalHistory"] as const,

  calendarPrefs: () => ["calendarPrefs"] as const,
  calendarAccounts: () => ["calendarAccounts"] as const,
  calendarProviders: () => ["calendarProviders"] as const,
  calendarEvents: (from: string, to: string) => ["calendarEvents", from, to] as const,
  recurringBlocks: () => ["recurringBlocks"] as const,
  idealWeekTemplates: () => ["idealWeekTemplates"] as const,

  notes: (params: NotesParams = {}) => ["notes", params] as const,
  note: (noteId: string) => ["note", noteId] as const,

  searchSuggest: (text: string) => ["search-suggest", text] as const,
  cmdkSuggest: (text: string) => ["cmdk-suggest", text] as const,
  searchResults: (q: string) => ["search-results", q] as const,

  notifications: () => ["notifications"] as const,
  notificationPrefs: () => ["notification-prefs"] as const,
  tokens: () => ["tokens"] as const,
  mcpConnection: () => ["mcp-connection"] as const,
  referrals: () => ["referrals"] as const,
  quoteReminder: () => ["quoteReminder"] as const,
};

/** The first element of a key: the family the named invalidation sets work on. */
export type KeyFamily = ReturnType<(typeof qk)[keyof typeof qk]>[0];
