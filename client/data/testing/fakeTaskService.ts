// An in-memory stand-in for the service's task and note writes, answering the stubbed global
// fetch, so outbox tests run through the real request layer. Faults can be scripted per call:
// no response, a response lost after the change was applied, or an error status.

import { installFakeFetch } from "../../protocol/testing/fakeHost";

export interface SentCall {
  method: string;
  path: string;
  body: unknown;
}

export type Fault =
  | { kind: "network" }
  | { kind: "lost-answer" }
  | { kind: "status"; status: number; code?: string; message?: string };

export interface StoredTask {
  id: string;
  title: string;
  parentTaskId: string | null;
  completed: boolean;
  fields: Record<string, unknown>;
}

const json = (status: number, value: unknown) =>
  new Response(JSON.stringify(value), { status, headers: { "content-type": "application/json" } });

const notFound = () => json(404, { error: { code: "NOT_FOUND", message: "Not found" } });

export function installFakeTaskService() {
  const tasks = new Map<string, StoredTask>();
  const calls: SentCall[] = [];
  let faultFor: (call: SentCall, index: number) => Fault | undefined = () => undefined;

  function removeTree(id: string): void {
    tasks.delete(id);
    for (const t of [...tasks.values()]) if (t.parentTaskId === id) removeTree(t.id);
  }

  function create(body: Record<string, unknown>, parentTaskId: string | null): Response {
    const id = String(body.id);
    const existing = tasks.get(id);
    if (existing) return json(200, existing);
    const { id: _id, title, ...fields } = body;
    const task: StoredTask = { id, title: String(title), parentTaskId, completed: false, fields };
    tasks.set(id, task);
    return json(201, task);
  }

  function apply(call: SentCall): Response {
    const parts = call.path
      .replace(/^\/api/, "")
      .split("/")
      .filter(Boolean)
      .map(decodeURIComponent);
    const body = (call.body ?? {}) as Record<string, unknown>;
    if (parts[0] === "notes") return json(200, { ok: true });
    if (parts[0] !== "tasks") return notFound();
    if (call.method === "POST" && parts.length === 1) return create(body, null);
    const task = tasks.get(parts[1]);
    if (!task) return notFound();
    if (call.method === "POST" && parts[2] === "subtasks") return create(body, task.id);
    if (call.method === "POST" && parts[2] === "complete") {
      task.completed = body.completed !== false;
      return json(200, task);
    }
    if (call.method === "PATCH") {
      const { completed, title, ...rest } = body;
      if (typeof completed === "boolean") task.completed = completed;
      if (typeof title === "string") task.title = title;
      Object.assign(task.fields, rest);
      return json(200, task);
    }
    if (call.method === "DELETE") {
      removeTree(task.id);
      return json(200, { ok: true });
    }
    return notFound();
  }

  installFakeFetch(({ url, init }) => {
    const call: SentCall = {
      method: String(init.method ?? "GET"),
      path: String(url),
      body: typeof init.body === "string" ? (JSON.parse(init.body) as unknown) : undefined,
    };
    const index = calls.length;
    calls.push(call);
    const fault = faultFor(call, index);
    if (fault?.kind === "network") throw new TypeError("Failed to fetch");
    if (fault?.kind === "status") {
      return json(fault.status, {
        error: { code: fault.code ?? "ERROR", message: fault.message ?? "Rejected" },
      });
    }
    const response = apply(call);
    if (fault?.kind === "lost-answer") throw new TypeError("Connection reset");
    return response;
  });

  return {
    tasks,
    calls,
    /** "METHOD /path" of every call so far. */
    lines: () => calls.map((c) => `${c.method} ${c.path}`),
    fail(next: (call: SentCall, index: number) => Fault | undefined) {
      faultFor = next;
    },
  };
}
