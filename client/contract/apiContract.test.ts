// The interface against the service's API document. `protocol/openapi.json` is a copy of the service's
// GET /api/openapi.json (written by scripts/update-openapi; the service's API tests fail while the
// two differ). Every method and path the interface calls must be one the document has, and every
// field of a record type the interface reads must be one the document's schema has.
//
// The interface already calls areas the service does not serve yet. They are listed below, and the
// lists only shrink: an entry the document has, or one the interface no longer calls, fails too.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import ts from "typescript";
import { afterEach, describe, expect, it, vi } from "vitest";
import { replayOp } from "../data/outbox/replay";
import type { OutboxOp } from "../data/outbox/types";
import { queries } from "../data/query/catalogue";
import { api } from "../protocol/api";
import type { ListViewState } from "../protocol/records";
import document from "../protocol/openapi.json";
import { installFakeFetch } from "../protocol/testing/fakeHost";

/** Calls of areas the service does not serve yet, as "METHOD /path/{param}". */
const NOT_SERVED_YET = new Set([
  "GET /mcp/connection",
  "GET /notifications",
  "GET /notifications/preferences",
  "GET /quotes/reminder",
  "GET /referrals",
  "GET /tokens",
  "GET /workspaces/{p}/members",
  "GET /workspaces/{p}/people",
]);

/** Record fields the interface reads that the service does not send yet, as "Record.field". */
const FIELDS_NOT_SERVED_YET = new Set<string>([]);

/** The record types of records.ts checked against the document's schemas of the same name. */
const CHECKED_RECORDS = [
  "Task",
  "TaskNode",
  "ListNode",
  "Status",
  "TaskType",
  "Workspace",
  "Attachment",
  "Note",
  "NoteSummary",
  "FocusTask",
  "FocusQueue",
  "Recommendation",
  "ActiveTimer",
  "TimeEntry",
  "TaskTime",
  "EstimateBias",
  "TimeComparison",
  "TimeDay",
  "TimeStats",
  "Goal",
  "KeyResult",
  "ListViewState",
  "Label",
  "User",
  "Dashboard",
  "DayPlacement",
  "PlanMyDay",
  "ShutdownReview",
  "OrganizeSuggestion",
  "OrganizeSuggestions",
  "OrganizeApplied",
  "SearchSuggestion",
  "SearchResultItem",
  "SearchResults",
  "TaskComment",
  "TaskActivity",
  "TaskListMembership",
  "LinkRef",
  "TaskRef",
  "LinkedNote",
  "TaskDependencies",
];

interface Schema {
  $ref?: string;
  allOf?: Schema[];
  properties?: Record<string, unknown>;
}
const doc = document as unknown as {
  paths: Record<string, Record<string, unknown>>;
  components: { schemas: Record<string, Schema> };
};

const PLACEHOLDER = /^p\d+$/;

/** "GET /tasks/{id}/subtree" for a call, when the document has it; else the call's own shape. */
function documented(method: string, url: string): { known: boolean; name: string } {
  const path = new URL(url, "http://interface.test").pathname.replace(/^\/api/, "");
  const segments = path.split("/");
  for (const [pattern, item] of Object.entries(doc.paths)) {
    const parts = pattern.split("/");
    if (parts.length !== segments.length) continue;
    // A parameter matches only a placeholder argument, so "/tasks/resolve" is not "/tasks/{id}".
    const matches = (part: string, i: number) =>
      /^\{.+\}$/.test(part) ? PLACEHOLDER.test(segments[i]) : part === segments[i];
    if (parts.every(matches)) {
      if (method.toLowerCase() in item) return { known: true, name: `${method} ${pattern}` };
    }
  }
  // Placeholder arguments are "p…", so parameter segments read "{p}".
  return {
    known: false,
    name: `${method} ${segments.map((s) => (/^p\d/.test(s) ? "{p}" : s)).join("/")}`,
  };
}

let counter = 0;
/**
 * Placeholder arguments. An id ("p7") that also has an `id` field, for functions that take a
 * record; where a function needs lists, one-element arrays, which read as their id in a path and
 * join like a list. Optional inputs read as absent.
 */
const ids = (n: number) =>
  Array.from({ length: n }, () => {
    const id = `p${++counter}`;
    return Object.assign(new String(id), { id });
  });
const lists = (n: number) => ids(n).map((id) => [String(id)]);

/** Calls fn with placeholder arguments; a query factory's fetcher is run too. */
async function exercise(fn: (...args: unknown[]) => unknown): Promise<void> {
  const n = Math.max(fn.length, 1);
  let result: unknown;
  try {
    result = fn(...ids(n));
  } catch {
    result = fn(...lists(n));
  }
  if (result && typeof result === "object" && "queryFn" in result) {
    const queryFn = (result as { queryFn: (context: unknown) => unknown }).queryFn;
    await queryFn({ queryKey: [], signal: new AbortController().signal, meta: undefined });
  } else {
    await result;
  }
}

const OUTBOX_OPS: OutboxOp[] = [
  { kind: "createTask", body: { id: "p1", title: "t" } },
  { kind: "createSubtask", parentId: "p1", body: { id: "p2", title: "t" } },
  { kind: "updateTask", taskId: "p1", patch: { title: "t" } },
  { kind: "complete", taskId: "p1", completed: true },
  { kind: "deleteTask", taskId: "p1" },
  { kind: "reorderTasks", ids: ["p1", "p2"] },
  { kind: "setListViewState", listId: "p1", state: {} as ListViewState },
  { kind: "updateNote", noteId: "p1", patch: {} },
  { kind: "deleteNote", noteId: "p1" },
];

/**
 * Every call the interface makes: each endpoint function (spelled once, in protocol/endpoints/),
 * each query factory, and each outbox replay.
 */
async function interfaceCalls(): Promise<string[]> {
  const calls = installFakeFetch(() => new Response("{}", { status: 200 }));
  const functions: [string, unknown][] = [...Object.entries(api), ...Object.entries(queries)];
  for (const [name, fn] of functions) {
    const before = calls.length;
    await exercise(fn as (...args: unknown[]) => unknown);
    expect(calls.length, `${name} made no request`).toBeGreaterThan(before);
  }
  for (const op of OUTBOX_OPS) await replayOp(op);
  return calls.map((c) => `${(c.init.method ?? "GET").toUpperCase()} ${c.url}`);
}

/** The property names each interface of protocol/records.ts declares itself (not those it extends). */
function declaredFields(): Map<string, string[]> {
  const file = join(__dirname, "../protocol/records.ts");
  const source = ts.createSourceFile(file, readFileSync(file, "utf8"), ts.ScriptTarget.ES2022);
  const out = new Map<string, string[]>();
  source.forEachChild((node) => {
    if (!ts.isInterfaceDeclaration(node)) return;
    out.set(
      node.name.text,
      node.members.flatMap((m) =>
        ts.isPropertySignature(m) && m.name ? [m.name.getText(source)] : [],
      ),
    );
  });
  return out;
}

/** The property names a document schema allows, following $ref and allOf. */
function schemaFields(schema: Schema | undefined): Set<string> {
  if (!schema) return new Set();
  if (schema.$ref) return schemaFields(doc.components.schemas[schema.$ref.split("/").pop() ?? ""]);
  return new Set([
    ...Object.keys(schema.properties ?? {}),
    ...(schema.allOf ?? []).flatMap((s) => [...schemaFields(s)]),
  ]);
}

afterEach(() => vi.unstubAllGlobals());

describe("the interface against the API document", () => {
  it("calls only methods and paths the document has (or the listed areas still to be served)", async () => {
    const calls = await interfaceCalls();
    const missing = new Set<string>();
    const unserved = new Set<string>();
    for (const call of calls) {
      const [method, url] = call.split(" ");
      const { known, name } = documented(method, url);
      if (known) continue;
      if (NOT_SERVED_YET.has(name)) unserved.add(name);
      else missing.add(name);
    }
    expect([...missing].sort(), "calls the document does not have").toEqual([]);
    const stale = [...NOT_SERVED_YET].filter((name) => !unserved.has(name));
    expect(stale, "listed as not served yet, but served now or no longer called").toEqual([]);
  });

  it("reads only record fields the document's schemas have (or the listed ones still to come)", () => {
    const declared = declaredFields();
    const missing: string[] = [];
    const stale = new Set(FIELDS_NOT_SERVED_YET);
    for (const record of CHECKED_RECORDS) {
      const fields = declared.get(record);
      expect(fields, `records.ts declares ${record}`).toBeDefined();
      const allowed = schemaFields(doc.components.schemas[record]);
      expect(allowed.size, `the document describes ${record}`).toBeGreaterThan(0);
      for (const field of fields ?? []) {
        const name = `${record}.${field}`;
        if (allowed.has(field)) continue;
        if (FIELDS_NOT_SERVED_YET.has(name)) stale.delete(name);
        else missing.push(name);
      }
    }
    expect(missing, "fields the document does not have").toEqual([]);
    expect([...stale], "listed as still to come, but sent now").toEqual([]);
  });
});
