// One stand-in for the service's task area, answering the stubbed global fetch, so tests run the
// interface's real request layer, cache, outbox and views against it.
//
// It follows the service's rules for what tests exercise (creates with client ids and their
// replays, positions, moves, completion, deletes and their tombstones, reorders; the flat reads
// with smart filters, the trees, subtrees and the board), and it is held to them: its replay of
// the service's own answers (protocol/testing/serviceSamples.json, fakeService.test.ts) must
// match. It is held to the API document as well: a route it answers that the document lacks, or
// an answer that is not the record the document describes, fails the test that caused it.
//
// Faults are scripted per call: no answer, an answer lost after the change was applied, an error
// status; calls can be held until released; offline, nothing reaches it.

import { onTestFinished, vi } from "vitest";
import type {
  Attachment,
  Board,
  BoardGroupBy,
  ListNode,
  Status,
  Task,
  TaskNode,
  UploadAttachmentInput,
  Workspace,
} from "../../protocol";
import { blankTask } from "../../protocol";
import { answerSchema, hasRoute, schemaProblems } from "../../protocol/testing/apiDocument";
import { layoutBoard, type BoardInput } from "./fakeBoard";
import { fakeResults, fakeSuggestions, type FakeNote, type SearchWorld } from "./fakeSearch";
import { FAKE_USER, createTaskDetails, type FakeUser } from "./fakeTaskDetails";

export interface SentCall {
  method: string;
  /** "/api/tasks/t1" */
  path: string;
  query: URLSearchParams;
  body: unknown;
}

export type Fault =
  | { kind: "network" }
  | { kind: "lost-answer" }
  | { kind: "status"; status: number; code?: string; message?: string };

export interface FakeWorld {
  tasks?: Task[];
  /** The lists tree; without it every list a task names counts as one of the user's lists. */
  lists?: ListNode[];
  statuses?: Status[];
  workspaces?: Workspace[];
  /** The signed-in person comments and the history name. */
  user?: FakeUser;
  /** The notes search finds and tasks can be linked to. */
  notes?: FakeNote[];
}

export interface FakeServiceOptions {
  /** The instant the service stamps on records it changes; a fixed one unless given. */
  stamp?: () => string;
}

/** The instant the stand-in stamps on what it creates and changes (createdAt, completedAt, …). */
export const SERVICE_NOW = "2026-05-01T12:00:00.000Z";

/** Routes it answers that the service does not serve yet (the contract test lists them too). */
const NOT_SERVED_YET = new Set<string>([]);

type Answer = { status: number; body: unknown };
type Params = Record<string, string>;

const TASK_FIELDS = [
  "description",
  "statusId",
  "priority",
  "dueAt",
  "startAt",
  "hideUntil",
  "remindAt",
  "effort",
  "isNextAction",
  "recurrence",
  "type",
  "bestTime",
  "assigneeId",
] as const;

const ok = (body: unknown = { ok: true }, status = 200): Answer => ({ status, body });
const refuse = (status: number, code: string, message: string): Answer => ({
  status,
  body: { error: { code, message, details: null } },
});
const notFound = (what: string) => refuse(404, "NOT_FOUND", `${what} not found.`);

const byListOrder = (a: Task, b: Task) =>
  a.position - b.position ||
  (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0) ||
  (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

function flatLists(lists: readonly ListNode[]): ListNode[] {
  return lists.flatMap((l) => [l, ...flatLists(l.children)]);
}

/** Titles are one line, trimmed. */
const cleanTitle = (title: string) => title.replace(/[\n\r\t]/g, " ").trim();

/** Labels trimmed, empty ones dropped, each (without regard to case) once. */
function cleanTags(tags: unknown): string[] {
  const out: string[] = [];
  for (const tag of Array.isArray(tags) ? tags : []) {
    const label = String(tag).trim();
    if (label && !out.some((t) => t.toLowerCase() === label.toLowerCase())) out.push(label);
  }
  return out;
}

/** The bounds of the local day containing `now`, for a zone `tzOffset` minutes behind UTC. */
function dayWindow(now: number, tzOffset: number): { today: number; tomorrow: number } {
  const shift = -tzOffset * 60_000;
  const local = new Date(now + shift);
  const start = Date.UTC(local.getUTCFullYear(), local.getUTCMonth(), local.getUTCDate()) - shift;
  return { today: start, tomorrow: start + 86_400_000 };
}

export function installFakeService(world: FakeWorld = {}, options: FakeServiceOptions = {}) {
  const stamp = options.stamp ?? (() => SERVICE_NOW);
  const tasks = new Map<string, Task>((world.tasks ?? []).map((t) => [t.id, { ...t }]));
  const state = {
    lists: world.lists ?? null,
    statuses: world.statuses ?? [],
    workspaces: world.workspaces ?? [],
    notes: world.notes ?? [],
  };
  const tombstones = new Set<string>();
  const calls: SentCall[] = [];
  const attachments: { id: string; taskId: string; body: unknown }[] = [];

  // An attachment as the service answers it: its addresses carry a token of their own.
  function attachmentRecord(id: string, body: unknown): Attachment {
    const sent = (body ?? {}) as Partial<UploadAttachmentInput>;
    const url = `/api/attachments/${id}/file?token=t`;
    return {
      id,
      filename: sent.filename ?? "image.png",
      mimeType: sent.mimeType ?? "image/png",
      url,
      thumbUrl: sent.thumbnailBase64 ? `/api/attachments/${id}/thumb?token=t` : url,
      width: sent.width ?? null,
      height: sent.height ?? null,
    };
  }
  const violations: string[] = [];
  const holds: { matches: (call: SentCall) => boolean; released: Promise<void> }[] = [];
  let faultFor: (call: SentCall, index: number) => Fault | undefined = () => undefined;
  let offline = false;
  let minted = 0;

  const childrenOf = (id: string) =>
    [...tasks.values()].filter((t) => t.parentTaskId === id).sort(byListOrder);
  const subtree = (id: string): Task[] => {
    const root = tasks.get(id);
    return root ? [root, ...childrenOf(id).flatMap((c) => subtree(c.id))] : [];
  };
  const record = (task: Task): Task => ({
    ...task,
    subtaskCount: childrenOf(task.id).length,
    attachmentCount: attachments.filter((a) => a.taskId === task.id).length,
    blocked: details.blocked(task.id),
  });
  const node = (task: Task, shown: (t: Task) => boolean): TaskNode => ({
    ...record(task),
    children: childrenOf(task.id)
      .filter(shown)
      .map((c) => node(c, shown)),
  });
  const lists = () => (state.lists ? flatLists(state.lists) : null);
  const findList = (id: string) => lists()?.find((l) => l.id === id);
  const nestedIds = (id: string): string[] => {
    const start = findList(id);
    return start ? flatLists([start]).map((l) => l.id) : [id];
  };
  const visible = (task: Task) => !task.hideUntil || Date.parse(task.hideUntil) <= Date.now();
  const details = createTaskDetails({
    tasks,
    stamp,
    user: world.user ?? FAKE_USER,
    notes: world.notes ?? [],
    findList: (id) => (state.lists ? findList(id) : "any"),
    knownStatus: (id) => state.statuses.length === 0 || state.statuses.some((s) => s.id === id),
    moveHome: (task, listId, statusId) => {
      const before = { ...task };
      const draft = { ...task };
      place(draft, { listId }, false);
      draft.statusId = statusId;
      draft.updatedAt = stamp();
      Object.assign(task, draft);
      details.saved(before, task);
    },
  });

  const searchWorld = (): SearchWorld => ({
    tasks: [...tasks.values()],
    lists: lists() ?? [],
    notes: state.notes,
    workspaces: state.workspaces,
  });

  // --- Writes ------------------------------------------------------------------------------

  /** The list a task may go to: 404 for an unknown one, 400 for a folder. */
  function checkList(id: string | null): Answer | null {
    if (id === null || !state.lists) return null;
    const list = findList(id);
    if (!list) return notFound("List");
    if (list.isFolder) {
      return refuse(
        400,
        "FOLDER_HOLDS_NO_TASKS",
        "A folder holds no tasks of its own; pick one of its lists.",
      );
    }
    return null;
  }

  function endOfSiblings(parentId: string | null, listId: string | null, self: string): number {
    const siblings = [...tasks.values()].filter(
      (t) =>
        t.id !== self && t.parentTaskId === parentId && (parentId !== null || t.listId === listId),
    );
    return siblings.length === 0 ? 0 : Math.floor(Math.max(...siblings.map((t) => t.position))) + 1;
  }

  function applyFields(task: Task, body: Record<string, unknown>): Answer | null {
    if ("title" in body) {
      const title = cleanTitle(String(body.title ?? ""));
      if (!title) return refuse(400, "INVALID_FIELD", "A task needs a title.");
      task.title = title;
    }
    for (const field of TASK_FIELDS) {
      if (field in body) (task as unknown as Record<string, unknown>)[field] = body[field] ?? null;
    }
    if ("description" in body) task.description = String(body.description ?? "");
    if ("contextTags" in body) task.contextTags = cleanTags(body.contextTags);
    if (
      body.statusId &&
      state.statuses.length > 0 &&
      !state.statuses.some((s) => s.id === body.statusId)
    ) {
      return notFound("Status");
    }
    return null;
  }

  /** Parent and list as a create or a move gives them; moves the subtree along to a new list. */
  function place(task: Task, body: Record<string, unknown>, isNew: boolean): Answer | null {
    const oldParent = task.parentTaskId;
    const oldList = task.listId;
    let parent: Task | undefined;
    if (typeof body.parentTaskId === "string") {
      parent = tasks.get(body.parentTaskId);
      if (!parent) return notFound("Task");
      if (!isNew && subtree(task.id).some((t) => t.id === parent!.id)) {
        return refuse(400, "INVALID_PARENT", "A task can't be moved under itself or its subtasks.");
      }
    }
    let list = task.listId;
    if ("listId" in body) {
      list = (body.listId as string | null) ?? null;
      const refused = checkList(list);
      if (refused) return refused;
    } else if (parent) {
      list = parent.listId;
    }
    let parentId = task.parentTaskId;
    if ("parentTaskId" in body) parentId = parent ? parent.id : null;
    else if (parentId && list !== task.listId && tasks.get(parentId)?.listId !== list)
      parentId = null;
    task.parentTaskId = parentId;
    task.listId = list;
    if (!isNew && list !== oldList) {
      for (const t of subtree(task.id).slice(1)) {
        if (t.listId === oldList) {
          t.listId = list;
          t.updatedAt = stamp();
        }
      }
    }
    const regrouped = isNew || parentId !== oldParent || (parentId === null && list !== oldList);
    if (typeof body.position === "number" && !isNew) task.position = body.position;
    else if (regrouped) task.position = endOfSiblings(parentId, list, task.id);
    return null;
  }

  function create(body: Record<string, unknown>, parentId: string | null): Answer {
    const id = typeof body.id === "string" ? body.id : `service-${++minted}`;
    const existing = tasks.get(id);
    if (existing) return ok(record(existing));
    if (tombstones.has(id)) return refuse(409, "TASK_DELETED", "This task was deleted.");
    if (typeof body.title !== "string") return refuse(400, "MISSING_FIELD", '"title" is required.');
    const now = stamp();
    const task: Task = blankTask(id, "", now);
    const placement = parentId ? { ...body, parentTaskId: parentId } : body;
    const refused = place(task, placement, true) ?? applyFields(task, body);
    if (refused) return refused;
    if (typeof body.completedAt === "string") task.completedAt = body.completedAt;
    else if (body.completed === true) task.completedAt = now;
    tasks.set(id, task);
    details.created(task);
    return ok(record(task), 201);
  }

  function setCompleted(task: Task, completed: boolean): boolean {
    if (completed === (task.completedAt !== null)) return false;
    task.completedAt = completed ? stamp() : null;
    return true;
  }

  function patch(task: Task, body: Record<string, unknown>): Answer {
    const draft = { ...task };
    const refused =
      ("parentTaskId" in body || "listId" in body || "position" in body
        ? place(draft, body, false)
        : null) ?? applyFields(draft, body);
    if (refused) return refused;
    const completed =
      typeof body.completed === "boolean"
        ? body.completed
        : "completedAt" in body
          ? body.completedAt !== null
          : null;
    if (completed !== null) setCompleted(draft, completed);
    draft.updatedAt = stamp();
    const before = { ...task };
    Object.assign(task, draft);
    details.saved(before, task);
    return ok(record(task));
  }

  function reparent(task: Task, body: Record<string, unknown>): Answer {
    const draft = { ...task };
    const { position, ...rest } = body;
    const refused = place(draft, rest, false);
    if (refused) return refused;
    if (typeof position === "number") {
      const siblings = [...tasks.values()]
        .filter(
          (t) =>
            t.id !== task.id &&
            t.parentTaskId === draft.parentTaskId &&
            (draft.parentTaskId !== null || t.listId === draft.listId),
        )
        .sort(byListOrder);
      const order = [...siblings];
      order.splice(Math.max(0, Math.min(position, order.length)), 0, draft);
      order.forEach((t, i) => (t === draft ? (draft.position = i) : (t.position = i)));
    }
    draft.updatedAt = stamp();
    const before = { ...task };
    Object.assign(task, draft);
    details.saved(before, task);
    return ok(record(task));
  }

  // --- Reads -------------------------------------------------------------------------------

  function flatRead(query: URLSearchParams): Answer {
    const filter = query.get("filter") || null;
    const includeCompleted = query.get("includeCompleted") === "true";
    const includeHidden = query.get("includeHidden") === "true";
    const listId = query.get("listId") || null;
    if (listId && state.lists && !findList(listId)) return notFound("List");
    const { today, tomorrow } = dayWindow(Date.now(), Number(query.get("tzOffset") ?? 0));
    const due = (t: Task) => (t.dueAt ? Date.parse(t.dueAt) : null);
    const open = (t: Task) => t.completedAt === null;
    const rule: Record<string, (t: Task) => boolean> = {
      today: (t) => open(t) && due(t) !== null && due(t)! >= today && due(t)! < tomorrow,
      overdue: (t) => open(t) && due(t) !== null && due(t)! < today,
      upcoming: (t) => open(t) && due(t) !== null && due(t)! >= tomorrow,
      waiting: (t) => open(t) && t.contextTags.some((tag) => tag.toLowerCase() === "@waiting"),
      next: (t) => open(t) && t.isNextAction,
      flagged: (t) => open(t) && t.isNextAction,
      completed: (t) => !open(t),
    };
    if (filter && !rule[filter]) {
      return refuse(400, "UNKNOWN_FILTER", `There is no filter called "${filter}".`);
    }
    const matches = filter ? rule[filter] : (t: Task) => includeCompleted || open(t);
    const shown = [...tasks.values()].filter(
      (t) => matches(t) && (includeHidden || visible(t)) && (!listId || t.listId === listId),
    );
    shown.sort(
      filter === "completed"
        ? (a, b) =>
            a.completedAt! < b.completedAt!
              ? 1
              : a.completedAt! > b.completedAt!
                ? -1
                : a.id < b.id
                  ? -1
                  : 1
        : byListOrder,
    );
    return ok(shown.map(record));
  }

  function treeRead(query: URLSearchParams): Answer {
    const listId = query.get("listId") || null;
    const nested = query.get("scope") === "nested";
    if (listId && state.lists && !findList(listId)) return notFound("List");
    const scope = listId ? new Set(nested ? nestedIds(listId) : [listId]) : null;
    const shown = (t: Task) =>
      (query.get("includeCompleted") === "true" || t.completedAt === null) &&
      (query.get("includeHidden") === "true" || visible(t));
    const inScope = [...tasks.values()].filter(
      (t) => !scope || (t.listId !== null && scope.has(t.listId)),
    );
    // A subtask whose parent is in scope goes with it (or with it, out); one whose parent lives
    // elsewhere is a root.
    const roots = inScope.filter((t) => {
      if (!shown(t)) return false;
      if (!t.parentTaskId) return true;
      const parent = tasks.get(t.parentTaskId);
      return !!parent && !(scope ? parent.listId !== null && scope.has(parent.listId) : true);
    });
    return ok(
      roots
        .sort(byListOrder)
        .map((t) =>
          node(t, (c) => shown(c) && (!scope || (c.listId !== null && scope.has(c.listId)))),
        ),
    );
  }

  function boardRead(query: URLSearchParams): Answer {
    const listId = query.get("listId") || null;
    const nested = query.get("scope") === "nested";
    const groupBy = (query.get("groupBy") || "status") as BoardGroupBy;
    const all = lists() ?? [];
    if (listId && state.lists && !findList(listId)) return notFound("List");
    const inScope = new Set(
      listId
        ? nested
          ? nestedIds(listId)
          : [listId]
        : all.filter((l) => !l.isFolder).map((l) => l.id),
    );
    const shownLists = all
      .filter((l) => inScope.has(l.id) && !l.isFolder)
      .map((l) => ({ id: l.id, name: l.name }));
    if (listId && !state.lists) shownLists.push({ id: listId, name: listId });
    const onBoard = new Set(shownLists.map((l) => l.id));
    const cards = [...tasks.values()].filter((t) => {
      if (!visible(t)) return false;
      if (t.listId === null ? listId !== null : !onBoard.has(t.listId)) return false;
      const parent = t.parentTaskId ? tasks.get(t.parentTaskId) : undefined;
      return !parent || (parent.listId === null ? listId !== null : !onBoard.has(parent.listId));
    });
    const input: BoardInput = {
      groupBy,
      singleListId: listId && !nested ? listId : null,
      tasks: cards,
      statuses: state.statuses,
      lists: shownLists,
    };
    const board: Board = layoutBoard(input);
    return ok({ ...board, tasks: board.tasks.map(record) });
  }

  // --- Routes ------------------------------------------------------------------------------

  type Handler = (call: SentCall, params: Params, body: Record<string, unknown>) => Answer;
  const withTask =
    (handle: (task: Task, body: Record<string, unknown>, call: SentCall) => Answer): Handler =>
    (call, params, body) => {
      const task = tasks.get(params.id);
      return task ? handle(task, body, call) : notFound("Task");
    };
  const routes: [string, Handler][] = [
    ["GET /tasks", (call) => flatRead(call.query)],
    ["GET /tasks/tree", (call) => treeRead(call.query)],
    ["GET /tasks/resolve", (call) => details.resolve(call.query)],
    ["POST /tasks", (_c, _p, body) => create(body, null)],
    [
      "POST /tasks/reorder",
      (_c, _p, body) => {
        const ids = (body.ids as string[]) ?? [];
        if (ids.some((id) => !tasks.has(id))) return notFound("Task");
        ids.forEach((id, index) => (tasks.get(id)!.position = index));
        return ok();
      },
    ],
    ["GET /tasks/{id}", withTask((task) => ok(record(task)))],
    ["PATCH /tasks/{id}", withTask((task, body) => patch(task, body))],
    [
      "DELETE /tasks/{id}",
      (_c, params) => {
        if (!tasks.has(params.id)) return tombstones.has(params.id) ? ok() : notFound("Task");
        const gone = subtree(params.id).map((t) => t.id);
        for (const id of gone) {
          tasks.delete(id);
          tombstones.add(id);
        }
        details.deleted(gone);
        return ok();
      },
    ],
    ["GET /tasks/{id}/subtree", withTask((task) => ok(node(task, () => true)))],
    ["POST /tasks/{id}/subtasks", withTask((task, body) => create(body, task.id))],
    ["POST /tasks/{id}/reparent", withTask((task, body) => reparent(task, body))],
    [
      "POST /tasks/{id}/complete",
      withTask((task, body) => {
        const before = { ...task };
        if (setCompleted(task, body.completed !== false)) {
          task.updatedAt = stamp();
          details.saved(before, task);
        }
        return ok(record(task));
      }),
    ],
    [
      "POST /tasks/{id}/attachments",
      withTask((task, body) => {
        const id = `a${attachments.length + 1}`;
        attachments.push({ id, taskId: task.id, body });
        return ok(attachmentRecord(id, body), 201);
      }),
    ],
    [
      "GET /tasks/{id}/attachments",
      withTask((task) =>
        ok(
          attachments
            .filter((a) => a.taskId === task.id)
            .map((a) => attachmentRecord(a.id, a.body)),
        ),
      ),
    ],
    [
      "DELETE /attachments/{id}",
      (_c, params) => {
        const at = attachments.findIndex((a) => a.id === params.id);
        if (at < 0) return notFound("Attachment");
        attachments.splice(at, 1);
        return ok();
      },
    ],
    ...details.routes.map(([route, handle]): [string, Handler] => [
      route,
      (call, params, body) => {
        const task = tasks.get(params.id);
        return task ? handle(task, body, params, call.query) : notFound("Task");
      },
    ]),
    ["GET /board", (call) => boardRead(call.query)],
    [
      "GET /statuses",
      (call) => {
        const listId = call.query.get("listId");
        return ok(
          state.statuses.filter((s) => !listId || s.listId === null || s.listId === listId),
        );
      },
    ],
    ["GET /lists/tree", () => ok(state.lists ?? [])],
    ["GET /workspaces", () => ok(state.workspaces)],
    [
      "GET /search/suggest",
      (call) => ok(fakeSuggestions(searchWorld(), call.query.get("q") ?? "")),
    ],
    ["GET /search/results", (call) => ok(fakeResults(searchWorld(), call.query.get("q") ?? ""))],
    ["PATCH /notes/{id}", () => ok()],
    ["DELETE /notes/{id}", () => ok()],
  ];
  for (const [route] of routes) {
    if (!hasRoute(route) && !NOT_SERVED_YET.has(route))
      violations.push(`${route} is not in the API document`);
  }

  function answer(call: SentCall): Answer {
    const segments = call.path
      .replace(/^\/api/, "")
      .split("/")
      .map(decodeURIComponent);
    for (const [route, handle] of routes) {
      const [method, pattern] = route.split(" ");
      const parts = pattern.split("/");
      if (method !== call.method || parts.length !== segments.length) continue;
      const params: Params = {};
      const matches = parts.every((part, i) => {
        const name = /^\{(.+)\}$/.exec(part)?.[1];
        if (name) params[name] = segments[i];
        return name !== undefined || part === segments[i];
      });
      // A literal segment beats a parameter ("/tasks/tree" is not "/tasks/{id}").
      if (
        !matches ||
        (Object.keys(params).length > 0 &&
          routes.some(([r]) => r === `${method} ${segments.join("/")}`))
      ) {
        continue;
      }
      const result = handle(call, params, (call.body ?? {}) as Record<string, unknown>);
      const schema = result.status < 300 ? answerSchema(route) : null;
      if (schema) {
        for (const problem of schemaProblems(schema, result.body))
          violations.push(`${route}: ${problem}`);
      }
      return result;
    }
    return notFound("Route");
  }

  const json = ({ status, body }: Answer) =>
    new Response(JSON.stringify(body), { status, headers: { "content-type": "application/json" } });

  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit = {}) => {
      if (offline) throw new TypeError("Failed to fetch");
      const parsed = new URL(String(url), "http://service.test");
      const call: SentCall = {
        method: String(init.method ?? "GET"),
        path: parsed.pathname,
        query: parsed.searchParams,
        body: typeof init.body === "string" ? (JSON.parse(init.body) as unknown) : undefined,
      };
      const index = calls.length;
      calls.push(call);
      const hold = holds.find((h) => h.matches(call));
      if (hold) await hold.released;
      const fault = faultFor(call, index);
      if (fault?.kind === "network") throw new TypeError("Failed to fetch");
      if (fault?.kind === "status") {
        return json(refuse(fault.status, fault.code ?? "ERROR", fault.message ?? ""));
      }
      const result = answer(call);
      if (fault?.kind === "lost-answer") throw new TypeError("Connection reset");
      return json(result);
    }),
  );
  try {
    onTestFinished(() => {
      if (violations.length > 0)
        throw new Error(`The service stand-in left its contract:\n${violations.join("\n")}`);
    });
  } catch {
    // Installed outside a test (a module's set-up): nobody to report to.
  }

  return {
    tasks,
    calls,
    attachments,
    /** Every task's comments as the service keeps them. */
    comments: details.comments,
    violations,
    /** The lists tree, statuses and workspaces the reads answer from. */
    world: state,
    /** "METHOD /path" of every call so far. */
    lines: () => calls.map((c) => `${c.method} ${c.path}`),
    /** "METHOD /path" of every write so far (reads left out). */
    writes: () => calls.filter((c) => c.method !== "GET").map((c) => `${c.method} ${c.path}`),
    /** The body of the first call with this method and path. */
    bodyOf: (method: string, path: string) =>
      calls.find((c) => c.method === method && c.path === path)?.body,
    fail(next: (call: SentCall, index: number) => Fault | undefined) {
      faultFor = next;
    },
    /** Nothing reaches the service, as when the device is offline (and no call is recorded). */
    offline() {
      offline = true;
    },
    /** Reachable again, with no faults scripted. */
    healthy() {
      offline = false;
      faultFor = () => undefined;
    },
    /** Every write fails with the status; reads still answer. */
    rejectWrites(status: number, message = "") {
      faultFor = (call) =>
        call.method === "GET" ? undefined : { kind: "status", status, message };
    },
    /** Calls that match wait (before anything is decided) until the returned release runs. */
    hold(matches: (call: SentCall) => boolean): () => void {
      let release = () => {};
      const released = new Promise<void>((resolve) => (release = resolve));
      const entry = { matches, released };
      holds.push(entry);
      return () => {
        holds.splice(holds.indexOf(entry), 1);
        release();
      };
    },
  };
}

export type FakeService = ReturnType<typeof installFakeService>;
