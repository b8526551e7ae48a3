// Each cache key with the request behind it and its catalogue options: one factory per key,
// giving the options a view passes to `useQuery` (or a prefetch passes to `prefetchQuery`).
//
// Records of the core areas are typed by the protocol; the records of other subsystems (notes,
// calendar, goals, focus, ...) are defined by their own modules, which name them through the
// factory's type parameter.

import { queryOptions } from "@tanstack/react-query";
import {
  api,
  type BoardGroupBy,
  type CalendarEvents,
  type CalendarPrefs,
  type Goal,
  type TaskScope,
  type Workspace,
} from "../../protocol";
import { qk, type NotesParams } from "./keys";
import { fetchMe } from "./session";

/** A result for the cache: the service's "no data" (204, empty body) is stored as null. */
function data<T>(pending: Promise<T>): Promise<T> {
  return pending.then((value) => (value === undefined ? (null as T) : value));
}

/** Poll intervals and stale times the catalogue sets for particular keys. */
export const POLL_ACTIVE_TIMER_MS = 15_000;
export const POLL_NOTIFICATIONS_MS = 60_000;
export const POLL_CALENDAR_TASKS_MS = 60_000;
export const WORKSPACE_PEOPLE_STALE_MS = 60_000;
export const CALENDAR_PROVIDERS_STALE_MS = 300_000;

export const queries = {
  me: () => queryOptions({ queryKey: qk.me(), queryFn: fetchMe }),
  lists: () => queryOptions({ queryKey: qk.lists(), queryFn: () => data(api.listTree()) }),
  archivedLists: () =>
    queryOptions({ queryKey: qk.archivedLists(), queryFn: () => data(api.archivedTree()) }),
  listViewPrefs: () =>
    queryOptions({ queryKey: qk.listViewPrefs(), queryFn: () => data(api.listViewPrefs()) }),
  listViewStates: () =>
    queryOptions({ queryKey: qk.listViewStates(), queryFn: () => data(api.listViewStates()) }),
  workspaces: () =>
    queryOptions({ queryKey: qk.workspaces(), queryFn: () => data(api.workspaces()) }),
  /** Enabled by the caller. */
  workspaceMembers: (workspaceId: string, enabled = true) =>
    queryOptions({
      queryKey: qk.workspaceMembers(workspaceId),
      queryFn: () => data(api.workspaceMembers(workspaceId)),
      enabled: enabled && workspaceId !== "",
    }),
  /** Enabled only for a workspace with an id and at least one member besides the owner. */
  workspacePeople: (workspace: Pick<Workspace, "id" | "memberCount"> | null | undefined) =>
    queryOptions({
      queryKey: qk.workspacePeople(workspace?.id ?? ""),
      queryFn: () => data(api.workspacePeople(workspace?.id ?? "")),
      enabled: !!workspace?.id && workspace.memberCount >= 1,
      staleTime: WORKSPACE_PEOPLE_STALE_MS,
    }),
  statuses: () => queryOptions({ queryKey: qk.statuses(), queryFn: () => data(api.statuses()) }),
  /** The owner's statuses of a list shared with the user; enabled only with a list id. */
  listStatuses: (listId: string | null | undefined) =>
    queryOptions({
      queryKey: qk.listStatuses(listId ?? ""),
      queryFn: () => data(api.statusesForList(listId ?? "")),
      enabled: !!listId,
    }),
  labels: () => queryOptions({ queryKey: qk.labels(), queryFn: () => data(api.labels()) }),
  taskTypes: () => queryOptions({ queryKey: qk.taskTypes(), queryFn: () => data(api.taskTypes()) }),
  projectOverview: (listId: string | null | undefined) =>
    queryOptions({
      queryKey: qk.projectOverview(listId ?? ""),
      queryFn: () => data(api.projectOverview(listId ?? "")),
      enabled: !!listId,
    }),

  /** The list view's forest. */
  taskTree: (listId: string, scope: TaskScope, includeCompleted: boolean, includeHidden: boolean) =>
    queryOptions({
      queryKey: qk.taskTree(listId, scope, includeCompleted, includeHidden),
      queryFn: () => data(api.taskTree({ listId, scope, includeCompleted, includeHidden })),
    }),
  /** The timeline's forest: completed tasks included. */
  ganttTree: (listId: string, scope: TaskScope) =>
    queryOptions({
      queryKey: qk.ganttTree(listId, scope),
      queryFn: () => data(api.taskTree({ listId, scope, includeCompleted: true })),
    }),
  /** A smart filter's flat list; completed tasks only for the filter "completed". */
  filterTasks: (filter: string) =>
    queryOptions({
      queryKey: qk.filterTasks(filter),
      queryFn: () => data(api.tasks({ filter, includeCompleted: filter === "completed" })),
    }),
  /** All open tasks including deferred ones, polled for the reminder scheduler. */
  calendarTasks: () =>
    queryOptions({
      queryKey: qk.calendarTasks(),
      queryFn: () => data(api.tasks({ includeHidden: true })),
      refetchInterval: POLL_CALENDAR_TASKS_MS,
    }),
  goalPickerTasks: () =>
    queryOptions({
      queryKey: qk.goalPickerTasks(),
      queryFn: () => data(api.tasks({ includeCompleted: true })),
    }),
  /** Deferred tasks too: the goals page counts every task of a linked list, as the service does. */
  goalLinkedTasks: () =>
    queryOptions({
      queryKey: qk.goalLinkedTasks(),
      queryFn: () => data(api.tasks({ includeCompleted: true, includeHidden: true })),
    }),
  board: (scope: TaskScope, listId: string | null, groupBy: BoardGroupBy) =>
    queryOptions({
      queryKey: qk.board(scope, listId, groupBy),
      queryFn: () => data(api.board({ scope, listId, groupBy })),
    }),

  subtree: (taskId: string) =>
    queryOptions({ queryKey: qk.subtree(taskId), queryFn: () => data(api.subtree(taskId)) }),
  links: (taskId: string) =>
    queryOptions({ queryKey: qk.links(taskId), queryFn: () => data(api.taskLinks(taskId)) }),
  backlinks: (taskId: string) =>
    queryOptions({
      queryKey: qk.backlinks(taskId),
      queryFn: () => data(api.taskBacklinks(taskId)),
    }),
  dependencies: (taskId: string) =>
    queryOptions({
      queryKey: qk.dependencies(taskId),
      queryFn: () => data(api.taskDependencies(taskId)),
    }),
  taskLists: (taskId: string) =>
    queryOptions({ queryKey: qk.taskLists(taskId), queryFn: () => data(api.taskLists(taskId)) }),
  taskNotes: (taskId: string) =>
    queryOptions({ queryKey: qk.taskNotes(taskId), queryFn: () => data(api.taskNotes(taskId)) }),
  taskComments: (taskId: string) =>
    queryOptions({
      queryKey: qk.taskComments(taskId),
      queryFn: () => data(api.taskComments(taskId)),
    }),
  taskActivity: (taskId: string) =>
    queryOptions({
      queryKey: qk.taskActivity(taskId),
      queryFn: () => data(api.taskActivity(taskId)),
    }),
  attachments: (taskId: string) =>
    queryOptions({
      queryKey: qk.attachments(taskId),
      queryFn: () => data(api.taskAttachments(taskId)),
    }),
  taskTime: <T = unknown>(taskId: string) =>
    queryOptions({
      queryKey: qk.taskTime(taskId),
      queryFn: () => data(api.taskTime<T>(taskId)),
    }),

  dashboard: <T = unknown>(hidden: readonly string[]) =>
    queryOptions({
      queryKey: qk.dashboard(hidden),
      queryFn: () => data(api.dashboard<T>(hidden)),
    }),
  focus: <T = unknown>(hidden: readonly string[]) =>
    queryOptions({
      queryKey: qk.focus(hidden),
      queryFn: () => data(api.focus<T>(hidden)),
    }),
  /** Enabled by the caller once the user has described the moment. */
  recommend: <T = unknown>(
    minutes: number | null,
    contexts: readonly string[],
    hidden: readonly string[],
    enabled = true,
  ) =>
    queryOptions({
      queryKey: qk.recommend(minutes, contexts, hidden),
      queryFn: () => data(api.focusNow<T>(minutes, contexts, hidden)),
      enabled,
    }),
  organize: <T = unknown>() =>
    queryOptions({ queryKey: qk.organize(), queryFn: () => data(api.organizeSuggestions<T>()) }),
  /** Polled every 15 s while observed, and refetched when the window regains focus. */
  activeTimer: <T = unknown>() =>
    queryOptions({
      queryKey: qk.activeTimer(),
      queryFn: () => data(api.activeTimer<T>()),
      refetchInterval: POLL_ACTIVE_TIMER_MS,
      refetchOnWindowFocus: true,
    }),
  timeStats: <T = unknown>() =>
    queryOptions({ queryKey: qk.timeStats(), queryFn: () => data(api.timeStats<T>()) }),
  goals: <T = Goal[]>() =>
    queryOptions({ queryKey: qk.goals(), queryFn: () => data(api.goals() as Promise<T>) }),
  goalHistory: () =>
    queryOptions({
      queryKey: qk.goalHistory(),
      queryFn: () => data(api.goalHistory()),
      staleTime: Infinity,
    }),

  calendarPrefs: <T = CalendarPrefs>() =>
    queryOptions({
      queryKey: qk.calendarPrefs(),
      queryFn: () => data(api.calendarPrefs() as Promise<T>),
    }),
  calendarAccounts: <T = unknown>() =>
    queryOptions({
      queryKey: qk.calendarAccounts(),
      queryFn: () => data(api.calendarAccounts<T>()),
    }),
  calendarProviders: <T = unknown>() =>
    queryOptions({
      queryKey: qk.calendarProviders(),
      queryFn: () => data(api.calendarProviders<T>()),
      staleTime: CALENDAR_PROVIDERS_STALE_MS,
    }),
  calendarEvents: <T = CalendarEvents>(from: string, to: string) =>
    queryOptions({
      queryKey: qk.calendarEvents(from, to),
      queryFn: () => data(api.calendarEvents(from, to) as Promise<T>),
    }),
  recurringBlocks: <T = unknown>() =>
    queryOptions({ queryKey: qk.recurringBlocks(), queryFn: () => data(api.recurringBlocks<T>()) }),
  idealWeekTemplates: <T = unknown>() =>
    queryOptions({
      queryKey: qk.idealWeekTemplates(),
      queryFn: () => data(api.idealWeekTemplates<T>()),
    }),

  notes: <T = unknown>(params: NotesParams = {}) =>
    queryOptions({
      queryKey: qk.notes(params),
      queryFn: () => data(api.notes<T>(params)),
    }),
  note: <T = unknown>(noteId: string) =>
    queryOptions({ queryKey: qk.note(noteId), queryFn: () => data(api.note<T>(noteId)) }),

  /** The search page's suggestions: while its box is open and the text is not blank. */
  searchSuggest: <T = unknown>(text: string, open = true) =>
    queryOptions({
      queryKey: qk.searchSuggest(text),
      queryFn: () => data(api.searchSuggest<T>(text)),
      enabled: open && text.trim() !== "",
    }),
  /** The command palette's suggestions: same rule. */
  cmdkSuggest: <T = unknown>(text: string, open = true) =>
    queryOptions({
      queryKey: qk.cmdkSuggest(text),
      queryFn: () => data(api.searchSuggest<T>(text)),
      enabled: open && text.trim() !== "",
    }),
  searchResults: <T = unknown>(q: string) =>
    queryOptions({
      queryKey: qk.searchResults(q),
      queryFn: () => data(api.searchResults<T>(q)),
      enabled: q !== "",
    }),

  /** Polled every 60 s while observed. */
  notifications: <T = unknown>() =>
    queryOptions({
      queryKey: qk.notifications(),
      queryFn: () => data(api.notifications<T>()),
      refetchInterval: POLL_NOTIFICATIONS_MS,
    }),
  notificationPrefs: <T = unknown>() =>
    queryOptions({
      queryKey: qk.notificationPrefs(),
      queryFn: () => data(api.notificationPrefs<T>()),
    }),
  tokens: <T = unknown>() =>
    queryOptions({ queryKey: qk.tokens(), queryFn: () => data(api.tokens<T>()) }),
  mcpConnection: <T = unknown>() =>
    queryOptions({ queryKey: qk.mcpConnection(), queryFn: () => data(api.mcpConnection<T>()) }),
  referrals: <T = unknown>() =>
    queryOptions({ queryKey: qk.referrals(), queryFn: () => data(api.referrals<T>()) }),
  quoteReminder: <T = unknown>() =>
    queryOptions({ queryKey: qk.quoteReminder(), queryFn: () => data(api.quoteReminder<T>()) }),
};
