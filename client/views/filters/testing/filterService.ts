// A stand-in for the service's smart-filter reads and the task writes a filter page makes,
// answering the stubbed global fetch so the page runs through the real request layer. Filter
// membership follows the local calendar day of the test process, as the service's does for the
// time-zone offset the client sends.

import { installFakeFetch } from "../../../protocol/testing/fakeHost";
import type { ListNode, Task, TaskNode } from "../../../protocol";
import { taskRecord } from "../../../protocol/testing/records";

export interface FilterCall {
  method: string;
  path: string;
  query: URLSearchParams;
  body: unknown;
}

const json = (status: number, value: unknown) =>
  new Response(JSON.stringify(value), { status, headers: { "content-type": "application/json" } });

function localDayStart(days: number): number {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + days).getTime();
}

/** Whether an open or completed task belongs to the named filter. */
export function inFilter(task: Task, filter: string): boolean {
  if (filter === "completed") return task.completedAt !== null;
  if (task.completedAt !== null || task.parentTaskId !== null) return false;
  const due = task.dueAt ? Date.parse(task.dueAt) : null;
  switch (filter) {
    case "today":
      return due !== null && due >= localDayStart(0) && due < localDayStart(1);
    case "overdue":
      return due !== null && due < localDayStart(0);
    case "upcoming":
      return due !== null && due >= localDayStart(1);
    case "waiting":
      return task.contextTags.some((tag) => tag.toLowerCase() === "@waiting");
    case "next":
      return task.isNextAction;
    default:
      return false;
  }
}

export function installFilterService(seed: Task[], lists: ListNode[]) {
  const tasks = new Map(seed.map((t) => [t.id, { ...t }]));
  const calls: FilterCall[] = [];
  let offline = false;
  let failWrites: number | null = null;
  let released: Promise<void> | null = null;

  const node = (task: Task): TaskNode => ({
    ...task,
    children: [...tasks.values()]
      .filter((t) => t.parentTaskId === task.id)
      .sort((a, b) => a.position - b.position)
      .map(node),
  });

  function answer(call: FilterCall): Response {
    const parts = call.path.split("/").filter(Boolean).slice(1);
    const body = (call.body ?? {}) as Record<string, unknown>;
    if (call.method === "GET" && call.path === "/api/lists/tree") return json(200, lists);
    if (call.method === "GET" && call.path === "/api/workspaces") return json(200, []);
    if (parts[0] !== "tasks") return json(404, { error: { code: "NOT_FOUND", message: "" } });
    if (call.method === "GET" && parts.length === 1) {
      const filter = call.query.get("filter") ?? "";
      const shown = [...tasks.values()]
        .filter((t) => inFilter(t, filter))
        .sort((a, b) => a.position - b.position);
      return json(200, shown);
    }
    if (call.method === "POST" && parts[1] === "reorder") {
      (body.ids as string[]).forEach((id, index) => {
        const task = tasks.get(id);
        if (task) task.position = index;
      });
      return json(200, { ok: true });
    }
    if (call.method === "POST" && parts.length === 1) {
      const task = taskRecord({
        ...(body as Partial<Task>),
        id: String(body.id),
        position: tasks.size,
      });
      tasks.set(task.id, task);
      return json(201, task);
    }
    const task = tasks.get(parts[1] ?? "");
    if (!task) return json(404, { error: { code: "NOT_FOUND", message: "" } });
    if (call.method === "GET" && parts[2] === "subtree") return json(200, node(task));
    if (call.method === "POST" && parts[2] === "subtasks") {
      const child = taskRecord({
        ...(body as Partial<Task>),
        id: String(body.id),
        listId: task.listId,
        parentTaskId: task.id,
        position: tasks.size,
      });
      tasks.set(child.id, child);
      task.subtaskCount = (task.subtaskCount ?? 0) + 1;
      return json(201, child);
    }
    if (call.method === "POST" && parts[2] === "complete") {
      task.completedAt = body.completed === false ? null : new Date().toISOString();
      return json(200, task);
    }
    return json(404, { error: { code: "NOT_FOUND", message: "" } });
  }

  installFakeFetch(async ({ url, init }) => {
    const parsed = new URL(String(url), "http://service.test");
    const call: FilterCall = {
      method: String(init.method ?? "GET"),
      path: parsed.pathname,
      query: parsed.searchParams,
      body: typeof init.body === "string" ? (JSON.parse(init.body) as unknown) : undefined,
    };
    if (offline) throw new TypeError("Failed to fetch");
    calls.push(call);
    if (call.method !== "GET" && released) await released;
    if (call.method !== "GET" && failWrites !== null) {
      return json(failWrites, { error: { code: "ERROR", message: "The service said no." } });
    }
    return answer(call);
  });

  return {
    tasks,
    calls,
    /** "METHOD /path" of every write so far. */
    writes: () => calls.filter((c) => c.method !== "GET").map((c) => `${c.method} ${c.path}`),
    bodyOf: (method: string, path: string) =>
      calls.find((c) => c.method === method && c.path === path)?.body,
    goOffline() {
      offline = true;
    },
    goOnline() {
      offline = false;
    },
    rejectWrites(status: number) {
      failWrites = status;
    },
    /** Writes wait until the returned function runs. */
    holdWrites(): () => void {
      let release = () => {};
      released = new Promise<void>((resolve) => (release = resolve));
      return () => {
        released = null;
        release();
      };
    },
  };
}

export type FilterService = ReturnType<typeof installFilterService>;
