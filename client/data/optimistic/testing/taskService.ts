// A small stand-in for the service's task reads and writes, answering the stubbed global fetch so
// the operations run through the real request layer. It keeps whole task records and answers the
// list tree, subtree, board and smart-filter reads from them, so a refresh after a change brings
// the service's view back into the cache. Faults are scripted per call.

import { installFakeFetch } from "../../../protocol/testing/fakeHost";
import { taskRecord } from "../../../protocol/testing/records";
import type { Attachment, Board, Task, TaskNode, UploadAttachmentInput } from "../../../protocol";

export interface SentCall {
  method: string;
  path: string;
  query: URLSearchParams;
  body: unknown;
}

export type Fault =
  { kind: "network" } | { kind: "status"; status: number; code?: string; message?: string };

const SERVICE_NOW = "2026-05-01T12:00:00.000Z";

const json = (status: number, value: unknown) =>
  new Response(JSON.stringify(value), { status, headers: { "content-type": "application/json" } });

const notFound = () => json(404, { error: { code: "NOT_FOUND", message: "Not found" } });

export function installTaskService(seed: Task[] = []) {
  const tasks = new Map<string, Task>(seed.map((t) => [t.id, { ...t }]));
  const calls: SentCall[] = [];
  const attachments: { id: string; taskId: string; body: unknown }[] = [];
  let faultFor: (call: SentCall) => Fault | undefined = () => undefined;
  const holds: { matches: (call: SentCall) => boolean; released: Promise<void> }[] = [];

  const childrenOf = (id: string) =>
    [...tasks.values()]
      .filter((t) => t.parentTaskId === id)
      .sort((a, b) => a.position - b.position);

  function record(task: Task): Task {
    return { ...task, subtaskCount: childrenOf(task.id).length };
  }

  function node(task: Task, withCompleted: boolean): TaskNode {
    const children = childrenOf(task.id)
      .filter((c) => withCompleted || c.completedAt === null)
      .map((c) => node(c, withCompleted));
    return { ...record(task), children };
  }

  function tree(query: URLSearchParams): TaskNode[] {
    const withCompleted = query.get("includeCompleted") === "true";
    return [...tasks.values()]
      .filter((t) => t.parentTaskId === null && t.listId === query.get("listId"))
      .filter((t) => withCompleted || t.completedAt === null)
      .sort((a, b) => a.position - b.position)
      .map((t) => node(t, withCompleted));
  }

  function board(query: URLSearchParams): Board {
    const shown = [...tasks.values()]
      .filter((t) => t.parentTaskId === null && t.listId === query.get("listId"))
      .sort((a, b) => a.position - b.position);
    const keys = ["none", ...new Set(shown.map((t) => t.statusId).filter((s) => s !== null))];
    return {
      tasks: shown.map(record),
      columns: keys.map((key) => ({
        key,
        label: key,
        isCompleted: false,
        taskIds: shown.filter((t) => (t.statusId ?? "none") === key).map((t) => t.id),
      })),
    };
  }

  function create(body: Record<string, unknown>, parent: Task | null): Response {
    const id = String(body.id);
    const existing = tasks.get(id);
    if (existing) return json(200, record(existing));
    const siblings = [...tasks.values()].filter(
      (t) =>
        t.parentTaskId === (parent?.id ?? null) && t.listId === (parent?.listId ?? body.listId),
    );
    const task = taskRecord({
      ...(body as Partial<Task>),
      id,
      listId: parent ? parent.listId : ((body.listId as string | null) ?? null),
      parentTaskId: parent?.id ?? null,
      position: Math.max(0, ...siblings.map((s) => s.position + 1)),
      createdAt: SERVICE_NOW,
      updatedAt: SERVICE_NOW,
    });
    tasks.set(id, task);
    return json(201, record(task));
  }

  let attachmentIds = 0;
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

  function removeTree(id: string): void {
    tasks.delete(id);
    for (const child of childrenOf(id)) removeTree(child.id);
  }

  function answer(call: SentCall): Response {
    const parts = call.path.split("/").filter(Boolean).slice(1).map(decodeURIComponent);
    const body = (call.body ?? {}) as Record<string, unknown>;
    if (call.method === "GET" && parts[0] === "board") return json(200, board(call.query));
    if (call.method === "DELETE" && parts[0] === "attachments") {
      const at = attachments.findIndex((a) => a.id === parts[1]);
      if (at < 0) return notFound();
      attachments.splice(at, 1);
      return json(200, { ok: true });
    }
    if (parts[0] !== "tasks") return notFound();
    if (call.method === "GET" && parts[1] === "tree") return json(200, tree(call.query));
    if (call.method === "GET" && parts.length === 1) {
      const filter = call.query.get("filter");
      return json(
        200,
        [...tasks.values()]
          .filter((t) => t.completedAt === null && (filter !== "flagged" || t.isNextAction))
          .map(record),
      );
    }
    if (call.method === "POST" && parts.length === 1) return create(body, null);
    const task = tasks.get(parts[1]);
    if (!task) return notFound();
    const [, , action] = parts;
    if (call.method === "GET" && action === "subtree") return json(200, node(task, true));
    if (call.method === "POST" && action === "subtasks") return create(body, task);
    if (call.method === "POST" && action === "attachments") {
      const id = `a${++attachmentIds}`;
      attachments.push({ id, taskId: task.id, body });
      return json(201, attachmentRecord(id, body));
    }
    if (call.method === "GET" && action === "attachments") {
      return json(
        200,
        attachments.filter((a) => a.taskId === task.id).map((a) => attachmentRecord(a.id, a.body)),
      );
    }
    if (call.method === "GET" && !action) return json(200, record(task));
    if (call.method === "POST" && action === "complete") {
      task.completedAt = body.completed === false ? null : SERVICE_NOW;
      return json(200, record(task));
    }
    if (call.method === "PATCH" && !action) {
      Object.assign(task, body, { updatedAt: SERVICE_NOW });
      return json(200, record(task));
    }
    if (call.method === "DELETE" && !action) {
      removeTree(task.id);
      return json(200, { ok: true });
    }
    return notFound();
  }

  installFakeFetch(async ({ url, init }) => {
    const parsed = new URL(String(url), "http://service.test");
    const call: SentCall = {
      method: String(init.method ?? "GET"),
      path: parsed.pathname,
      query: parsed.searchParams,
      body: typeof init.body === "string" ? (JSON.parse(init.body) as unknown) : undefined,
    };
    calls.push(call);
    const hold = holds.find((h) => h.matches(call));
    if (hold) await hold.released;
    const fault = faultFor(call);
    if (fault?.kind === "network") throw new TypeError("Failed to fetch");
    if (fault?.kind === "status") {
      return json(fault.status, {
        error: { code: fault.code ?? "ERROR", message: fault.message ?? "" },
      });
    }
    return answer(call);
  });

  return {
    tasks,
    calls,
    attachments,
    /** "METHOD /path" of every write so far (reads left out). */
    writes: () => calls.filter((c) => c.method !== "GET").map((c) => `${c.method} ${c.path}`),
    fail(next: (call: SentCall) => Fault | undefined) {
      faultFor = next;
    },
    /** Nothing reaches the service, as when the device is offline. */
    offline() {
      faultFor = () => ({ kind: "network" });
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
    healthy() {
      faultFor = () => undefined;
    },
  };
}

export type TaskService = ReturnType<typeof installTaskService>;
