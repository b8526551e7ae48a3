// The service stand-in's task-detail area (see fakeService.ts): the lists a task is posted in,
// what it waits on, the wikilinks of its description, linked notes, comment threads and the
// history every task write leaves. It follows the service's rules for what the samples show
// (protocol/testing/serviceSamples.json) and answers the service's error envelopes.

import type {
  ActivityChange,
  LinkedNote,
  LinkRef,
  ListNode,
  Task,
  TaskActivity,
  TaskComment,
  TaskDependencies,
  TaskListMembership,
  TaskRef,
} from "../../protocol";

export type Answer = { status: number; body: unknown };

/** The signed-in person, as comments and the history name them. */
export interface FakeUser {
  id: string;
  email: string;
  displayName: string | null;
}

import type { FakeNote } from "./fakeSearch";
export type { FakeNote };

export const FAKE_USER: FakeUser = { id: "user-1", email: "me@example.com", displayName: "Me" };

const MAX_TASK_LISTS = 5;
const RESOLVE_LIMIT = 10;
const NOTE_SUGGESTIONS = 8;

const ok = (body: unknown, status = 200): Answer => ({ status, body });
export const refuse = (
  status: number,
  code: string,
  message: string,
  details: unknown = null,
): Answer => ({ status, body: { error: { code, message, details } } });
const field = (name: string) => ({ field: name });

/** Fields whose changes are "edited" entries, in the order their labels are joined. */
const TRACKED: [keyof Task, string][] = [
  ["title", "Title"],
  ["description", "Description"],
  ["statusId", "Status"],
  ["priority", "Priority"],
  ["effort", "Estimate"],
  ["type", "Type"],
  ["bestTime", "Best time"],
  ["startAt", "Start date"],
  ["hideUntil", "Hide until"],
  ["remindAt", "Reminder"],
  ["recurrence", "Repeat"],
  ["contextTags", "Labels"],
  ["isNextAction", "Next action"],
  ["listId", "List"],
  ["parentTaskId", "Parent task"],
  ["assigneeId", "Assignee"],
];

/** An object's JSON text with its keys in order, as the service stores JSON values. */
function sortedJson(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(sortedJson).join(",")}]`;
  if (value && typeof value === "object") {
    const entries = Object.entries(value as Record<string, unknown>)
      .filter(([, v]) => v !== undefined)
      .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
    return `{${entries.map(([k, v]) => `${JSON.stringify(k)}:${sortedJson(v)}`).join(",")}}`;
  }
  return JSON.stringify(value);
}

/** A field as the service keeps it for the history: text, or null for none. */
function stored(task: Task, key: keyof Task): string | null {
  const value = task[key];
  switch (key) {
    case "description":
      return value ? String(value) : null;
    case "priority":
      return value ? String(value) : null;
    case "isNextAction":
      return value ? "true" : "false";
    case "contextTags":
      return Array.isArray(value) && value.length > 0 ? JSON.stringify(value) : null;
    case "recurrence":
      return value ? sortedJson(value) : null;
    default:
      return value === null || value === undefined ? null : String(value);
  }
}

interface Entry {
  kind: string;
  detail: string;
  changes: ActivityChange[];
}

/** What a write says in the task's history (nothing when nothing changed). */
export function describeChange(before: Task, after: Task): Entry[] {
  const out: Entry[] = [];
  const completion = (before.completedAt !== null) !== (after.completedAt !== null);
  if (completion) {
    out.push({ kind: after.completedAt ? "completed" : "reopened", detail: "", changes: [] });
  }
  if (before.dueAt !== after.dueAt) {
    out.push({
      kind: "rescheduled",
      detail: after.dueAt ?? "",
      changes: [{ field: "dueAt", from: before.dueAt, to: after.dueAt }],
    });
  }
  const changes: ActivityChange[] = [];
  const labels: string[] = [];
  for (const [key, label] of TRACKED) {
    if (completion && key === "statusId") continue;
    const from = stored(before, key);
    const to = stored(after, key);
    if (from === to) continue;
    labels.push(label);
    changes.push({ field: key, from, to });
  }
  if (changes.length > 0) out.push({ kind: "edited", detail: labels.join(", "), changes });
  return out;
}

interface Wikilink {
  label: string;
  target: string;
}

/** "[[label]]" and "[[label|target]]", each part trimmed, in text order. */
function wikilinks(text: string): Wikilink[] {
  const out: Wikilink[] = [];
  for (const m of text.matchAll(/\[\[([^[\]|]+?)(?:\|([^[\]]+?))?\]\]/g)) {
    const label = m[1].trim();
    if (label) out.push({ label, target: (m[2] ?? "").trim() });
  }
  return out;
}

interface Comment {
  id: string;
  taskId: string;
  parentId: string | null;
  body: string;
  createdAt: string;
}

interface Activity extends Entry {
  id: string;
  taskId: string;
  createdAt: string;
}

export interface TaskDetailsWorld {
  tasks: Map<string, Task>;
  stamp: () => string;
  user: FakeUser;
  notes: FakeNote[];
  /** The list, when the user has it (every list counts when no tree was given). */
  findList: (id: string) => ListNode | undefined | "any";
  /** A status the user has; false for an unknown id (every id counts when none were given). */
  knownStatus: (id: string) => boolean;
  /** Moves the task home to the list (null: none), its subtasks along, as a patch would. */
  moveHome: (task: Task, listId: string | null, statusId: string | null) => void;
}

export function createTaskDetails(world: TaskDetailsWorld) {
  const { tasks, stamp, user } = world;
  const memberships = new Map<string, { listId: string; statusId: string | null }[]>();
  const dependencies: [string, string][] = [];
  const links = new Map<string, { label: string; targetId: string | null }[]>();
  const comments: Comment[] = [];
  const history: Activity[] = [];
  const noteLinks: [string, string][] = [];
  let minted = 0;
  let commentsMade = 0;

  const byAge = (a: Task, b: Task) =>
    a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : a.id < b.id ? -1 : 1;
  const linkRef = (t: Task): LinkRef => ({
    id: t.id,
    title: t.title,
    listId: t.listId,
    completed: t.completedAt !== null,
  });
  const listName = (id: string) => {
    const list = world.findList(id);
    return list && list !== "any" ? list.name : id;
  };

  function record(taskId: string, entries: Entry[]): void {
    for (const e of entries) {
      history.push({ ...e, id: `activity-${++minted}`, taskId, createdAt: stamp() });
    }
  }

  // --- What task writes keep in step ----------------------------------------------------------

  function writeLinks(task: Task): void {
    links.set(
      task.id,
      wikilinks(task.description).map((l) => ({
        label: l.label,
        targetId: l.target && tasks.has(l.target) ? l.target : null,
      })),
    );
  }

  /** After a task was inserted. */
  function created(task: Task): void {
    if (task.description) writeLinks(task);
    record(task.id, [{ kind: "created", detail: "", changes: [] }]);
  }

  /** After a task's row changed from `before`. */
  function saved(before: Task, after: Task): void {
    if (before.description !== after.description) writeLinks(after);
    if (after.listId && after.listId !== before.listId) {
      const rows = memberships.get(after.id) ?? [];
      memberships.set(
        after.id,
        rows.filter((m) => m.listId !== after.listId),
      );
    }
    record(after.id, describeChange(before, after));
  }

  /** After these tasks were deleted. */
  function deleted(ids: readonly string[]): void {
    const gone = new Set(ids);
    for (const id of ids) {
      memberships.delete(id);
      links.delete(id);
    }
    for (const rows of links.values()) {
      for (const row of rows) if (row.targetId && gone.has(row.targetId)) row.targetId = null;
    }
    const keep = <T>(list: T[], stays: (item: T) => boolean) => {
      const rest = list.filter(stays);
      list.splice(0, list.length, ...rest);
    };
    keep(dependencies, ([a, b]) => !gone.has(a) && !gone.has(b));
    keep(comments, (c) => !gone.has(c.taskId));
    keep(history, (h) => !gone.has(h.taskId));
    keep(noteLinks, ([t]) => !gone.has(t));
  }

  function blocked(taskId: string): boolean {
    return dependencies.some(([t, d]) => t === taskId && tasks.get(d)?.completedAt === null);
  }

  // --- Reads ----------------------------------------------------------------------------------

  function membershipList(task: Task): TaskListMembership[] {
    if (!task.listId) return [];
    return [
      {
        listId: task.listId,
        listName: listName(task.listId),
        statusId: task.statusId,
        isPrimary: true,
      },
      ...(memberships.get(task.id) ?? []).map((m) => ({
        listId: m.listId,
        listName: listName(m.listId),
        statusId: m.statusId,
        isPrimary: false,
      })),
    ];
  }

  function dependencyRecord(taskId: string): TaskDependencies {
    const refs = (ids: string[]) =>
      ids
        .map((id) => tasks.get(id))
        .filter((t): t is Task => !!t)
        .map(linkRef);
    const record = {
      dependencies: refs(dependencies.filter(([t]) => t === taskId).map(([, d]) => d)),
      dependents: refs(dependencies.filter(([, d]) => d === taskId).map(([t]) => t)),
      blocked: false,
    };
    record.blocked = record.dependencies.some((d) => !d.completed);
    return record;
  }

  function forwardLinks(taskId: string): LinkRef[] {
    const out: LinkRef[] = [];
    for (const row of links.get(taskId) ?? []) {
      const target = row.targetId
        ? tasks.get(row.targetId)
        : [...tasks.values()]
            .filter((t) => t.title.toLowerCase() === row.label.toLowerCase())
            .sort(byAge)[0];
      if (target && !out.some((r) => r.id === target.id)) out.push(linkRef(target));
    }
    return out;
  }

  function backlinks(task: Task): LinkRef[] {
    return [...tasks.values()]
      .filter(
        (t) =>
          t.id !== task.id &&
          (links.get(t.id) ?? []).some(
            (row) =>
              row.targetId === task.id ||
              (row.targetId === null && row.label.toLowerCase() === task.title.toLowerCase()),
          ),
      )
      .sort(byAge)
      .map(linkRef);
  }

  function resolve(q: string, excludeId: string | null): TaskRef[] {
    const text = q.trim().toLowerCase();
    const recent = (a: Task, b: Task) =>
      a.updatedAt > b.updatedAt ? -1 : a.updatedAt < b.updatedAt ? 1 : a.id < b.id ? -1 : 1;
    const open = (t: Task) => (t.completedAt === null ? 0 : 1);
    const prefix = (t: Task) => (t.title.toLowerCase().startsWith(text) ? 0 : 1);
    return [...tasks.values()]
      .filter((t) => t.id !== excludeId && (!text || t.title.toLowerCase().includes(text)))
      .sort(text ? (a, b) => prefix(a) - prefix(b) || open(a) - open(b) || recent(a, b) : recent)
      .slice(0, RESOLVE_LIMIT)
      .map((t) => ({ id: t.id, title: t.title }));
  }

  function thread(taskId: string): TaskComment[] {
    const own = comments.filter((c) => c.taskId === taskId);
    const shown = (c: Comment): TaskComment => ({
      id: c.id,
      taskId: c.taskId,
      parentId: c.parentId,
      body: c.body,
      authorKind: "user",
      author: { id: user.id, displayName: user.displayName, email: user.email, avatarUrl: null },
      createdAt: c.createdAt,
      updatedAt: c.createdAt,
    });
    return own
      .filter((c) => c.parentId === null)
      .flatMap((top) => [top, ...own.filter((c) => c.parentId === top.id)])
      .map(shown);
  }

  function activity(taskId: string): TaskActivity[] {
    return history
      .filter((h) => h.taskId === taskId)
      .reverse()
      .map((h) => ({
        id: h.id,
        kind: h.kind,
        detail: h.detail,
        source: "app",
        actor: { displayName: user.displayName, email: user.email },
        changes: h.changes,
        createdAt: h.createdAt,
      }));
  }

  const linkedNotes = (taskId: string): LinkedNote[] =>
    noteLinks
      .filter(([t]) => t === taskId)
      .map(([, n]) => world.notes.find((note) => note.id === n))
      .filter((n): n is FakeNote => !!n)
      .map((n) => ({ id: n.id, title: n.title }));

  // --- Writes ---------------------------------------------------------------------------------

  function checkTaskList(id: unknown): Answer | null {
    if (typeof id !== "string")
      return refuse(400, "MISSING_FIELD", '"listId" is required.', field("listId"));
    const list = world.findList(id);
    if (!list) return refuse(404, "NOT_FOUND", "List not found.");
    if (list !== "any" && list.isFolder) {
      return refuse(
        400,
        "FOLDER_HOLDS_NO_TASKS",
        "A folder holds no tasks of its own; pick one of its lists.",
        field("listId"),
      );
    }
    return null;
  }

  function addList(task: Task, listId: unknown): Answer {
    const refused = checkTaskList(listId);
    if (refused) return refused;
    const id = listId as string;
    const rows = memberships.get(task.id) ?? [];
    if (!task.listId) {
      world.moveHome(task, id, null);
    } else if (task.listId !== id && !rows.some((m) => m.listId === id)) {
      if (rows.length + 1 >= MAX_TASK_LISTS) {
        return refuse(409, "TOO_MANY_LISTS", "A task can be in at most 5 lists.");
      }
      memberships.set(task.id, [...rows, { listId: id, statusId: null }]);
      record(task.id, [
        { kind: "edited", detail: "Lists", changes: [{ field: "lists", from: null, to: id }] },
      ]);
    }
    return ok(membershipList(task));
  }

  function setListStatus(task: Task, listId: string, statusId: unknown): Answer {
    const status = typeof statusId === "string" ? statusId : null;
    if (status && !world.knownStatus(status)) return refuse(404, "NOT_FOUND", "Status not found.");
    if (task.listId === listId) {
      if (task.statusId !== status) {
        const before = { ...task };
        task.statusId = status;
        task.updatedAt = stamp();
        saved(before, task);
      }
      return ok(membershipList(task));
    }
    const row = (memberships.get(task.id) ?? []).find((m) => m.listId === listId);
    if (!row) return refuse(404, "NOT_FOUND", "This task is not in that list.");
    row.statusId = status;
    return ok(membershipList(task));
  }

  function removeList(task: Task, listId: string): Answer {
    const rows = memberships.get(task.id) ?? [];
    if (task.listId === listId) {
      const next = rows[0];
      world.moveHome(task, next?.listId ?? null, next?.statusId ?? null);
    } else if (rows.some((m) => m.listId === listId)) {
      memberships.set(
        task.id,
        rows.filter((m) => m.listId !== listId),
      );
      record(task.id, [
        { kind: "edited", detail: "Lists", changes: [{ field: "lists", from: listId, to: null }] },
      ]);
    }
    return ok(membershipList(task));
  }

  /** Whether `from` waits on `to`, directly or through what it waits on. */
  function waitsOn(from: string, to: string): boolean {
    const seen = new Set<string>();
    const walk = [from];
    while (walk.length > 0) {
      const at = walk.pop()!;
      for (const [t, d] of dependencies) {
        if (t !== at || seen.has(d)) continue;
        if (d === to) return true;
        seen.add(d);
        walk.push(d);
      }
    }
    return false;
  }

  function addDependency(task: Task, dependsOnId: unknown): Answer {
    if (typeof dependsOnId !== "string") {
      return refuse(400, "MISSING_FIELD", '"dependsOnId" is required.', field("dependsOnId"));
    }
    const blocker = tasks.get(dependsOnId);
    if (!blocker) return refuse(404, "NOT_FOUND", "Task not found.");
    if (blocker.id === task.id) {
      return refuse(
        400,
        "INVALID_DEPENDENCY",
        "A task can't wait on itself.",
        field("dependsOnId"),
      );
    }
    if (!dependencies.some(([t, d]) => t === task.id && d === blocker.id)) {
      if (waitsOn(blocker.id, task.id)) {
        return refuse(
          409,
          "DEPENDENCY_CYCLE",
          `"${blocker.title}" already waits on this task, so this task can't wait on it.`,
        );
      }
      dependencies.push([task.id, blocker.id]);
      record(task.id, [
        {
          kind: "edited",
          detail: "Blocked by",
          changes: [{ field: "dependsOn", from: null, to: blocker.id }],
        },
      ]);
    }
    return ok(dependencyRecord(task.id));
  }

  function removeDependency(task: Task, dependsOnId: string): Answer {
    const at = dependencies.findIndex(([t, d]) => t === task.id && d === dependsOnId);
    if (at >= 0) {
      dependencies.splice(at, 1);
      record(task.id, [
        {
          kind: "edited",
          detail: "Blocked by",
          changes: [{ field: "dependsOn", from: dependsOnId, to: null }],
        },
      ]);
    }
    return ok(dependencyRecord(task.id));
  }

  function addComment(task: Task, body: Record<string, unknown>): Answer {
    if (typeof body.body !== "string") {
      return refuse(400, "MISSING_FIELD", '"body" is required.', field("body"));
    }
    const text = body.body.trim();
    if (!text) return refuse(400, "INVALID_FIELD", "A comment needs some text.", field("body"));
    let parentId: string | null = null;
    if (typeof body.parentId === "string") {
      const parent = comments.find((c) => c.taskId === task.id && c.id === body.parentId);
      if (!parent) return refuse(404, "NOT_FOUND", "Comment not found.");
      parentId = parent.parentId ?? parent.id;
    }
    comments.push({
      id: `comment:${++commentsMade}`,
      taskId: task.id,
      parentId,
      body: text,
      createdAt: stamp(),
    });
    return ok(thread(task.id));
  }

  function deleteComment(task: Task, commentId: string): Answer {
    const gone = new Set([commentId]);
    const rest = comments.filter(
      (c) =>
        c.taskId !== task.id || !(gone.has(c.id) || (c.parentId !== null && gone.has(c.parentId))),
    );
    comments.splice(0, comments.length, ...rest);
    return ok(thread(task.id));
  }

  function linkNote(task: Task, noteId: unknown): Answer {
    if (typeof noteId !== "string")
      return refuse(400, "MISSING_FIELD", '"noteId" is required.', field("noteId"));
    if (!world.notes.some((n) => n.id === noteId))
      return refuse(404, "NOT_FOUND", "Note not found.");
    if (!noteLinks.some(([t, n]) => t === task.id && n === noteId))
      noteLinks.push([task.id, noteId]);
    return ok(linkedNotes(task.id));
  }

  function unlinkNote(task: Task, noteId: string): Answer {
    const at = noteLinks.findIndex(([t, n]) => t === task.id && n === noteId);
    if (at >= 0) noteLinks.splice(at, 1);
    return ok(linkedNotes(task.id));
  }

  function searchNotes(task: Task, q: string): Answer {
    const text = q.trim().toLowerCase();
    return ok(
      world.notes
        .filter(
          (n) =>
            !n.isArchived &&
            !noteLinks.some(([t, id]) => t === task.id && id === n.id) &&
            (!text ||
              n.title.toLowerCase().includes(text) ||
              (n.content ?? "").toLowerCase().includes(text)),
        )
        .sort((a, b) => ((a.updatedAt ?? "") > (b.updatedAt ?? "") ? -1 : 1))
        .slice(0, NOTE_SUGGESTIONS)
        .map((n) => ({ id: n.id, title: n.title })),
    );
  }

  type TaskHandler = (
    task: Task,
    body: Record<string, unknown>,
    params: Record<string, string>,
    query: URLSearchParams,
  ) => Answer;
  const routes: [string, TaskHandler][] = [
    ["GET /tasks/{id}/links", (t) => ok(forwardLinks(t.id))],
    ["GET /tasks/{id}/backlinks", (t) => ok(backlinks(t))],
    ["GET /tasks/{id}/lists", (t) => ok(membershipList(t))],
    ["POST /tasks/{id}/lists", (t, body) => addList(t, body.listId)],
    ["PATCH /tasks/{id}/lists/{listId}", (t, body, p) => setListStatus(t, p.listId, body.statusId)],
    ["DELETE /tasks/{id}/lists/{listId}", (t, _b, p) => removeList(t, p.listId)],
    ["GET /tasks/{id}/activity", (t) => ok(activity(t.id))],
    ["GET /tasks/{id}/comments", (t) => ok(thread(t.id))],
    ["POST /tasks/{id}/comments", (t, body) => addComment(t, body)],
    ["DELETE /tasks/{id}/comments/{commentId}", (t, _b, p) => deleteComment(t, p.commentId)],
    ["GET /tasks/{id}/notes", (t) => ok(linkedNotes(t.id))],
    ["GET /tasks/{id}/notes/search", (t, _b, _p, q) => searchNotes(t, q.get("q") ?? "")],
    ["POST /tasks/{id}/notes", (t, body) => linkNote(t, body.noteId)],
    ["DELETE /tasks/{id}/notes/{noteId}", (t, _b, p) => unlinkNote(t, p.noteId)],
    ["GET /tasks/{id}/dependencies", (t) => ok(dependencyRecord(t.id))],
    ["POST /tasks/{id}/dependencies", (t, body) => addDependency(t, body.dependsOnId)],
    [
      "DELETE /tasks/{id}/dependencies/{dependsOnId}",
      (t, _b, p) => removeDependency(t, p.dependsOnId),
    ],
  ];

  return {
    created,
    saved,
    deleted,
    blocked,
    routes,
    resolve: (query: URLSearchParams) =>
      ok(resolve(query.get("q") ?? "", query.get("excludeId") || null)),
    /** The comments of every task (tests read them). */
    comments,
  };
}

export type FakeTaskDetails = ReturnType<typeof createTaskDetails>;
