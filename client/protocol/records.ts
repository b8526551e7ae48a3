// The records the service sends and accepts for tasks, lists, statuses, labels, task types,
// workspaces and the signed-in user, exactly as they travel.
//
// "T | null" fields are always present (null when empty); "?" fields may be missing, and readers
// treat a missing one like null or zero. Instants are UTC ISO 8601 strings with milliseconds and
// "Z" ("2026-03-01T09:30:00.000Z"), so their text order is their time order. Keys this client
// does not know are kept in caches untouched.

export { newId } from "./ids";

/** An ISO 8601 UTC instant with milliseconds and "Z". */
export type Instant = string;

/** 0 none, 1 low, 2 medium, 3 high. */
export type Priority = 0 | 1 | 2 | 3;

export type BestTime = "morning" | "afternoon" | "evening";

/** Position a task created on this client shows with until the service's arrives: sorts last. */
export const LOCAL_TASK_POSITION = Number.MAX_SAFE_INTEGER;

export interface RecurrenceRule {
  mode: "fixed" | "afterCompletion";
  freq: "day" | "week" | "month" | "year";
  /** At least 1. */
  interval: number;
  /** "fixed" weekly rules only: days of the week, Sunday = 0. Removed rather than left empty. */
  weekdays?: number[];
}

export interface Task {
  id: string;
  title: string;
  /** Markdown; "" when empty. */
  description: string;
  listId: string | null;
  parentTaskId: string | null;
  statusId: string | null;
  priority: Priority;
  position: number;
  /** A local time of 23:59 (or 00:00) means that day without a time of day. */
  dueAt: Instant | null;
  startAt: Instant | null;
  /** Not null exactly when the task is complete. */
  completedAt: Instant | null;
  hideUntil: Instant | null;
  remindAt: Instant | null;
  contextTags: string[];
  /** Estimate in minutes. */
  effort: number | null;
  isNextAction: boolean;
  recurrence: RecurrenceRule | null;
  /** A `TaskType` name; may name a type that has since been deleted. */
  type: string | null;
  /** null inherits the type's. */
  bestTime: BestTime | "any" | null;
  assigneeId: string | null;
  createdAt: Instant;
  updatedAt: Instant;
  subtaskCount?: number;
  attachmentCount?: number;
  /** Waits on a task that is still open (its dependencies). */
  blocked?: boolean;
}

/** The fields a create or update may carry (everything but identity and the service's stamps). */
export type TaskFields = Omit<
  Task,
  "id" | "createdAt" | "updatedAt" | "subtaskCount" | "attachmentCount" | "blocked"
>;

/** A task with its direct subtasks in `position` order; `children` is [] when there are none. */
export interface TaskNode extends Task {
  children: TaskNode[];
}

export type ProjectStatus = "planning" | "active" | "on_hold" | "someday" | "done";

export type ListAccess = "owner" | "write" | "read";

export type ListViewMode = "list" | "board" | "gantt";

export type ViewFieldKey = "due" | "status" | "assignee";

/** Which inline fields show; a missing key means shown. */
export interface ViewFields {
  due?: boolean;
  status?: boolean;
  assignee?: boolean;
}

/**
 * A saved view of one list. Values come from storage and other clients, so readers validate them
 * (an unknown sort mode or grouping is ignored in favour of the next source).
 */
export interface ListViewState {
  /** A sort mode. */
  sort: string;
  completed: boolean;
  hidden: boolean;
  fields: ViewFields;
  fieldOrder: string[];
  /** List grouping: "none", "status", "date" or "priority". */
  groupBy: string;
  /** Board grouping: "status", "list" or "status_swimlane". */
  boardGroupBy?: string;
  /** "normal" or "compact". */
  boardDensity?: string;
}

export interface ListNode {
  id: string;
  name: string;
  parentListId: string | null;
  children: ListNode[];
  /** Groups lists; holds no tasks of its own. */
  isFolder: boolean;
  /** null for an older list, which belongs to the owner's personal workspace. */
  workspaceId: string | null;
  /** "#" and six hexadecimal digits. */
  color: string | null;
  icon: string | null;
  access: ListAccess;
  shared: boolean;
  /** For a list shared with the signed-in user: the owner's name. */
  sharedBy: string | null;
  openTaskCount: number;
  isProject: boolean;
  projectStatus: ProjectStatus;
  /** The project's definition of done; "" when none. */
  outcome: string;
  goalId: string | null;
  moveCompletedToStatus: boolean;
  notifyTaskAdded: boolean;
  notifyTaskCompleted: boolean;
  defaultView: ListViewState | null;
  isArchived?: boolean;
}

export interface Status {
  id: string;
  name: string;
  /** null for a workspace-global status. */
  listId: string | null;
  position: number;
  color: string | null;
  isCompleted: boolean;
  /** Statuses that mean the same thing share a key, across lists. */
  canonicalKey: string | null;
  /** The user's tasks filed under it, in every list (what deleting it would move or clear). */
  taskCount: number;
}

/** One distinct label of the namespace shared by tasks and notes. */
export interface Label {
  name: string;
}

export interface TaskType {
  id: string;
  name: string;
  color: string;
  /** null for any time. */
  bestTime: BestTime | null;
  position: number;
  taskCount: number;
}

export interface Workspace {
  id: string;
  name: string;
  iconUrl: string | null;
  isPersonal: boolean;
  role: "owner" | "member";
  /** Accepted members besides the owner. */
  memberCount: number;
  /** For a workspace the user is a member of: the owner's e-mail. */
  ownerEmail: string | null;
}

export interface WorkspaceMember {
  userId: string;
  email: string;
  displayName: string | null;
  accepted: boolean;
}

/** Someone who can be assigned a task in a workspace. */
export interface WorkspacePerson {
  userId: string;
  email: string;
  displayName: string | null;
  avatarUrl: string | null;
  isOwner: boolean;
}

export interface User {
  id: string;
  email: string;
  /** When null the part of the e-mail before "@" is shown. */
  displayName: string | null;
  avatarUrl: string | null;
  bio: string | null;
  /** False for an account that only signs in through a social provider. */
  hasPassword: boolean;
  emailVerified: boolean;
  createdAt: Instant;
}

export interface Attachment {
  id: string;
  filename: string;
  mimeType: string;
  /** The full file: a path under "/api/attachments/". */
  url: string;
  thumbUrl: string;
  width: number | null;
  height: number | null;
}

export interface CommentAuthor {
  id: string;
  displayName: string | null;
  email: string;
  avatarUrl: string | null;
}

export interface TaskComment {
  id: string;
  taskId: string;
  /** The comment replied to; replies are one level deep. */
  parentId: string | null;
  /** Plain text. */
  body: string;
  /** "tuvo" marks a comment the assistant wrote under the user's account. */
  authorKind: "user" | "tuvo";
  author: CommentAuthor;
  createdAt: Instant;
  updatedAt: Instant;
}

export interface ActivityActor {
  displayName: string | null;
  email: string;
}

export interface TaskActivity {
  id: string;
  /** "created", "completed", "reopened", "rescheduled", "edited", or another kind. */
  kind: string;
  /** "rescheduled": the new due instant or ""; "edited": the changed fields' labels, ", "-joined. */
  detail: string;
  /** "tuvo" for the assistant, "api" for the public programming interface, else the application. */
  source: string;
  actor: ActivityActor | null;
  /** What the write changed: each field with its old and new value (as stored, text). */
  changes?: ActivityChange[];
  createdAt: Instant;
}

export interface ActivityChange {
  field: string;
  from: string | null;
  to: string | null;
}

/** One list a task belongs to; a task belongs to at most `MAX_TASK_LISTS` lists. */
export interface TaskListMembership {
  listId: string;
  listName: string;
  /** The task's status within that list. */
  statusId: string | null;
  /** True for the home list. */
  isPrimary: boolean;
}

/** The home list and up to four others. */
export const MAX_TASK_LISTS = 5;

/** A task (or, in the note editors, a note) reached through a link. */
export interface LinkRef {
  id: string;
  title: string;
  /** null for a note. */
  listId: string | null;
  /** false for a note. */
  completed: boolean;
}

/** A task found by title. */
export interface TaskRef {
  id: string;
  title: string;
}

export interface LinkedNote {
  id: string;
  title: string;
}

export interface TaskDependencies {
  /** The tasks this task waits on. */
  dependencies: LinkRef[];
  /** The tasks waiting on this one. */
  dependents: LinkRef[];
  /** At least one dependency is still open. */
  blocked: boolean;
}

export type BoardGroupBy = "status" | "list" | "status_swimlane";

export interface BoardColumn {
  /** "none" for tasks without a status (or list); "list:" + id for list columns. */
  key: string;
  label: string;
  taskIds: string[];
  isCompleted: boolean;
  statusId?: string;
  canonicalKey?: string;
}

export interface BoardSwimlane {
  key: string;
  label: string;
  /** Column key → task ids. */
  cells: Record<string, string[]>;
}

export interface Board {
  tasks: Task[];
  /** Left to right. */
  columns: BoardColumn[];
  /** Only when grouped by "status_swimlane". */
  swimlanes?: BoardSwimlane[];
}

export type ProjectTrend = "accelerating" | "steady" | "slowing" | "stalled" | "parked" | "done";

export interface ProjectOverview {
  totalTasks: number;
  completedTasks: number;
  percentComplete: number;
  overdueTasks: number;
  momentum: {
    /** Unknown values read as "steady". */
    trend: ProjectTrend | (string & {});
    completedLast7: number;
    completedPrev7: number;
  };
}

/** The result of operations that answer only success. */
export interface Ok {
  ok: true;
}

/** One row of the notes vault. */
export interface NoteSummary {
  id: string;
  /** May be empty; shown as "Untitled". */
  title: string;
  /** The first part of the body as plain text. */
  excerpt: string;
  /** "/"-separated folder path; "" = unfiled. */
  folder: string;
  contextTags: string[];
  /** null: the user's personal workspace. */
  workspaceId: string | null;
  /** True when the note belongs to someone else and is shared with the user. */
  shared: boolean;
}

/** A whole note. */
export interface Note extends Omit<NoteSummary, "excerpt"> {
  /** The Markdown body. */
  content: string;
  updatedAt: string;
  isArchived: boolean;
  access: "owner" | "write" | "read";
  sharedBy: string | null;
  /** Counts the note's saves; a save based on an older version is refused (409). */
  version: number;
}

// --- Focus and time tracking -------------------------------------------------------------------

/** A task of the next-actions queue: the task with its list's name and why it ranks where it does. */
export interface FocusTask extends Task {
  listName: string | null;
  /** Short texts explaining the rank ("Due today", "High priority"). */
  reasons: string[];
  score: number;
}

export interface FocusQueue {
  /** Best first. */
  tasks: FocusTask[];
  /** Tasks held back because an unfinished task blocks them. */
  blockedCount: number;
}

export interface Recommendation {
  /** Best first. */
  tasks: FocusTask[];
  excludedByTime: number;
  excludedByContext: number;
}

/** The one focus session of the user (null when none). */
export interface ActiveTimer {
  taskId: string;
  /** The title at start. */
  taskTitle: string;
  state: "running" | "paused";
  /** Start of the current running segment (of the last one while paused). */
  startedAt: Instant;
  /** Seconds banked by earlier segments. */
  accumulatedSeconds: number;
}

export interface TimeEntry {
  id: string;
  taskId: string;
  taskTitle: string;
  startedAt: Instant;
  /** null while the session runs. */
  endedAt: Instant | null;
  seconds: number;
  /** "manual" for logged minutes. */
  source: "manual" | "timer" | (string & {});
  /** The service closed a session left running past the longest allowed length. */
  capped?: boolean;
}

export interface TaskTime {
  /** Finished entries. */
  totalSeconds: number;
  estimateMinutes: number | null;
  /** Newest first; a running session first, without an end. */
  entries: TimeEntry[];
}

export interface EstimateBias {
  /** Actual ÷ estimate over the tasks having both. */
  ratio: number;
  taskCount: number;
  totalEstimateMinutes: number;
  totalActualMinutes: number;
}

export interface TimeComparison {
  taskId: string;
  taskTitle: string;
  estimateMinutes: number;
  actualSeconds: number;
  completed: boolean;
}

/** Tracked time on one local day ("YYYY-MM-DD"). */
export interface TimeDay {
  date: string;
  seconds: number;
}

export interface TimeStats {
  totalSeconds: number;
  trackedTaskCount: number;
  entryCount: number;
  estimateBias: EstimateBias | null;
  /** Largest skew first. */
  comparisons: TimeComparison[];
  /** Newest first. */
  recent: TimeEntry[];
  /** The last 30 local days, oldest first. */
  days?: TimeDay[];
}

/** "okr" frames a goal as an objective with key results; "simple" as a goal with milestones. */
export type GoalMode = "okr" | "simple";

/** How a key result measures progress. */
export type KeyResultKind = "metric" | "task" | "list";

/** A task a key result tracks, as the service resolves it. */
export interface LinkedTaskRef {
  id: string;
  title: string;
  done: boolean;
}

export interface KeyResult {
  id: string;
  title: string;
  kind: KeyResultKind;
  /** Metric kind: the number moves from the start to the target value. */
  startValue: number;
  targetValue: number;
  currentValue: number;
  unit: string;
  /** Task kind: the tracked tasks that still exist. */
  linkedTaskIds: string[];
  linkedTasks: LinkedTaskRef[];
  /** List kind: null once the list was deleted. */
  linkedListId: string | null;
  linkedListName: string | null;
  /** List kind: the tasks of the list and its nested lists, subtasks included. */
  listCompleted: number;
  listTotal: number;
  /** 0–100, computed by the service. */
  progress: number;
  createdAt: Instant;
}

export interface GoalStats {
  /** Days to the target date, negative once past; null without one. */
  daysLeft: number | null;
  krCount: number;
  /** Open tracked tasks that are overdue. */
  linkedOverdue: number;
}

export interface Goal {
  id: string;
  name: string;
  /** "" when empty. */
  description: string;
  icon: string | null;
  color: string | null;
  mode: GoalMode;
  /** The end of the goal's timeline, or null. */
  targetDate: Instant | null;
  /** The start of the goal's timeline. */
  createdAt: Instant;
  isArchived: boolean;
  /** 0–100, computed by the service. */
  progress: number;
  /** In display order. */
  keyResults: KeyResult[];
  stats: GoalStats;
  recommendations: string[];
  access: ListAccess;
  shared: boolean;
  sharedBy: string | null;
}

/** Key result id → local day ("YYYY-MM-DD") → progress that day. */
export type KeyResultHistory = Record<string, Record<string, number>>;

// --- Planning: the dashboard, the daily rituals, organize -----------------------------------

/** The dashboard's figures; they may differ from the lengths of the task arrays. */
export interface DashboardCounts {
  today: number;
  overdue: number;
  nextActions: number;
  openTotal: number;
  completedTotal: number;
}

export interface StuckProject {
  listId: string;
  name: string;
  /** A sentence composed by the service. */
  reason: string;
  openCount: number;
}

export interface ListWork {
  listId: string;
  name: string;
  total: number;
  completed: number;
}

/** Completions on one local calendar day ("YYYY-MM-DD"). */
export interface TrendDay {
  date: string;
  completed: number;
}

/** The day at a glance, decided by the service in the reader's zone. */
export interface Dashboard {
  today: Task[];
  /** May include tasks due earlier today. */
  overdue: Task[];
  nextActions: Task[];
  counts: DashboardCounts;
  stuckProjects: StuckProject[];
  workByList: ListWork[];
  /** Fourteen days, oldest first; the last one is today. */
  completionTrend: TrendDay[];
}

/** A block of "Plan my day". */
export interface DayPlacement {
  taskId: string;
  title: string;
  start: Instant;
  /** The slot as shown ("Today · 10:30–11:15"). */
  whenLabel: string;
  durationMinutes: number;
  /** Already scheduled. */
  committed: boolean;
  reasons: string[];
}

export interface DayPlanCandidates {
  overdue: Task[];
  today: Task[];
  nextActions: Task[];
}

export interface DayPlan {
  placements: DayPlacement[];
  placedCount: number;
  /** Tasks this request scheduled. */
  committedCount: number;
  freeMinutes: number;
  note?: string;
}

export interface PlanMyDay {
  /** The hand-off note left by the last shutdown. */
  handoff: string | null;
  candidates: DayPlanCandidates;
  plan: DayPlan;
}

export interface ShutdownReview {
  counts: { completed: number; slipped: number };
  completed: Task[];
  slipped: Task[];
  /** The question shown above the journal field. */
  journalPrompt: string;
}

export interface OrganizeTaskPreview {
  id: string;
  title: string;
  listName: string | null;
}

export interface OrganizeSuggestion {
  /** Stable identity. */
  id: string;
  kind: "tag" | "group";
  title: string;
  rationale: string;
  /** The context tag to add (kind tag), beginning with "@". */
  tag: string | null;
  /** The list to create (kind group). */
  listName: string | null;
  /** Every task the suggestion applies to. */
  taskIds: string[];
  /** A preview subset of those tasks. */
  tasks: OrganizeTaskPreview[];
}

export interface OrganizeSuggestions {
  suggestions: OrganizeSuggestion[];
}

export interface OrganizeApplied {
  applied: number;
  /** The list the tasks were filed in (kind group). */
  listId?: string;
}

// --- Import and export ---------------------------------------------------------------------------

/** What a re-import of a workspace export brought in. */
export interface WorkspaceImportResult {
  lists: number;
  statuses: number;
  tasks: number;
}

export interface TickTickImportResult {
  folders: number;
  lists: number;
  statuses: number;
  tasks: number;
  subtasks: number;
  completed: number;
  skippedClosed: number;
  skippedNoList: number;
}

export interface TodoistImportResult {
  lists: number;
  sections: number;
  tasks: number;
  subtasks: number;
  completed: number;
  skippedArchived: number;
  skippedNoList: number;
}

export interface MicrosoftTodoImportResult {
  lists: number;
  tasks: number;
  subtasks: number;
  completed: number;
  skippedNoList: number;
}

export interface NotesImportResult {
  notes: number;
  folders: number;
  skipped: number;
}

/** A note file of a notes import: its path in the chosen folder or archive, and its text. */
export interface UnzippedFile {
  path: string;
  content: string;
}

/** How far a named import has come on the service. */
export interface ImportProgress {
  phase: "checking" | "writing" | "done" | "failed";
  done: number;
  total: number;
}

/** What a search suggestion leads to. */
export type SuggestionKind = "filter" | "label" | "workspace" | "list" | "task" | "note";

/** One suggestion while typing a search (GET /search/suggest), in the service's order. */
export interface SearchSuggestion {
  kind: SuggestionKind;
  /** The filter's name for a smart filter, else the id of the thing. */
  id: string;
  label: string;
  /** Shown at the right; "Folder" marks a list that is a folder. */
  hint?: string;
}

/** One row of the search results. */
export interface SearchResultItem {
  id: string;
  title: string;
  /** A preview of the matching text. */
  snippet?: string;
  hint?: string;
}

/** The grouped results of a committed search (GET /search/results); a missing group is empty. */
export interface SearchResults {
  tasks?: SearchResultItem[];
  notes?: SearchResultItem[];
  lists?: SearchResultItem[];
  goals?: SearchResultItem[];
}

// --- The assistant (POST /ai/chat) ---

/** One message of the transcript the service is sent. */
export interface AiChatMessage {
  role: "user" | "assistant";
  content: string;
}

/** A tool call exactly as the service proposed it. */
export interface AiCall {
  tool: string;
  args: Record<string, unknown>;
}

export interface AiTaskCard {
  id: string;
  title: string;
  dueAt?: Instant | null;
  listName?: string | null;
  completed?: boolean;
}

export interface AiNoteCard {
  id: string;
  title: string;
}

/** What the assistant did in a turn. */
export interface AiAction {
  tool: string;
  ok: boolean;
  detail: string;
  task?: AiTaskCard;
  note?: AiNoteCard;
}

/** Changes that wait for the person's approval. */
export interface AiProposal {
  /** Markdown. */
  summary: string;
  actions: { tool: string; detail: string }[];
  calls: AiCall[];
}

export interface AiChatRequest {
  messages: AiChatMessage[];
  confirm: boolean;
  /** Only when approving: the proposal's calls, unchanged. */
  confirmCalls?: AiCall[];
  /** Only when there is one. */
  context?: string;
}

export interface AiChatAnswer {
  /** Markdown. */
  reply: string;
  actions: AiAction[];
  changed: boolean;
  confirm?: AiProposal;
}
