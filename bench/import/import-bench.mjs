// Imports of 10,000 tasks into the local reference service (SQLite), timed from the request to
// the answer: a Todoist backup, a TickTick backup, Microsoft To Do lists, and a workspace export
// of 10,000 tasks re-imported with "replace". Target: each under 5 s. Each runs into a fresh
// account; the figures are the median and the worst of three rounds.
import { startService, registerUser } from "../../e2e/lib/service.mjs";
import { microsoftTodoLists, tickTickBackup, todoistBackup } from "../../e2e/lib/import-fixtures.mjs";

const TASKS = 10_000;
const ROUNDS = 3;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function post(origin, cookie, path, body) {
  const started = performance.now();
  const response = await fetch(`${origin}/api${path}`, {
    method: "POST",
    headers: { "content-type": "application/json", "x-client-id": "bench", cookie },
    body: JSON.stringify(body),
  });
  const text = await response.text();
  const ms = performance.now() - started;
  if (!response.ok) throw new Error(`${path}: ${response.status} ${text}`);
  return { ms, result: JSON.parse(text) };
}

const service = await startService({ web: false, args: ["--import-limit", String(256 << 20)] });
try {
  const cases = [
    ["Todoist", "/import/todoist", () => todoistBackup({ tasks: TASKS, projects: 20 }), { includeArchived: true }],
    ["TickTick", "/import/ticktick", () => tickTickBackup({ tasks: TASKS, projects: 20 }), { includeClosed: true }],
    ["Microsoft To Do", "/import/microsoft-todo", () => microsoftTodoLists({ tasks: TASKS, lists: 20 }), {}],
  ];
  const { loadavg, cpus } = await import("node:os");
  console.log(`imports of ${TASKS} tasks (${cpus().length} cores, load ${loadavg()[0].toFixed(1)}):`);
  let n = 0;
  let exported = null;
  for (const [name, path, make, extra] of cases) {
    const { data, expected } = make();
    const bytes = JSON.stringify(data).length;
    const times = [];
    for (let round = 0; round < ROUNDS; round++) {
      const { cookie } = await registerUser(service.origin, `bench${n++}@example.com`);
      const { ms, result } = await post(service.origin, cookie, path, { data, wipe: false, ...extra });
      for (const [key, value] of Object.entries(expected)) {
        if (result[key] !== value) throw new Error(`${name}: ${key} ${result[key]} != ${value}`);
      }
      times.push(ms);
      if (!exported && name === "Todoist") {
        const response = await fetch(`${service.origin}/api/export.json`, { headers: { cookie } });
        exported = await response.json();
      }
    }
    console.log(
      `  ${name.padEnd(16)} ${(bytes / 1e6).toFixed(1)} MB, ${result(expected)}: median ${Math.round(median(times))} ms, worst ${Math.round(Math.max(...times))} ms`,
    );
  }
  const times = [];
  for (let round = 0; round < ROUNDS; round++) {
    const { cookie } = await registerUser(service.origin, `bench${n++}@example.com`);
    const { ms } = await post(service.origin, cookie, "/import.json", { data: exported, mode: "replace" });
    times.push(ms);
  }
  console.log(
    `  ${"workspace export".padEnd(16)} ${(JSON.stringify(exported).length / 1e6).toFixed(1)} MB, ${exported.tasks.length} tasks (replace): median ${Math.round(median(times))} ms, worst ${Math.round(Math.max(...times))} ms`,
  );
} finally {
  await service.stop();
}

function result(expected) {
  return `${expected.tasks + (expected.subtasks ?? 0)} tasks`;
}
