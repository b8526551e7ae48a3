// Start-up of the real desktop host as a person starts it: the program launched on its own (no
// WebDriver in between), pinned to the cores the caller's taskset gave this script, under Xvfb.
// The test build traces its milestones into a file (TUVO_STARTUP_TRACE): the window system
// ready, the window mapped, the page's time origin, its first frame and its first task row.
//  1. A drawn window: from the process's start to the first frame of the page (the boot splash
//     or the sign-in screen), on a fresh data folder.
//  2. A 10,000-task list restored from the offline snapshot: a data folder whose last run showed
//     that list (signed in, snapshot and last location stored), from the process's start to the
//     first row drawn.
// Each figure is the median of several launches; the page cache is warm (a second start).
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as delay } from "node:timers/promises";
import { HOST_BINARY } from "../../e2e/lib/host.mjs";
import { startService } from "../../e2e/lib/service.mjs";
import { prepareListFolder } from "./list-folder.mjs";
import { processStartEpochMs } from "./process-start.mjs";

const RUNS = Number(process.env.TUVO_BENCH_RUNS ?? 5);
const TASKS = Number(process.env.TUVO_BENCH_TASKS ?? 10_000);
const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function readTrace(file) {
  if (!existsSync(file)) return {};
  const marks = {};
  for (const line of readFileSync(file, "utf8").split("\n")) {
    const [name, at] = line.split(" ");
    if (name && at && !(name in marks)) marks[name] = Number(at);
  }
  return marks;
}

function exited(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once("exit", resolve);
  });
}

/** One launch of the host on `dataHome` until `until` is traced; milestones from its start. */
async function launchOnce({
  dataHome,
  serviceOrigin,
  until,
  timeoutMs = 60_000,
}) {
  const trace = join(dataHome, `trace-${Date.now()}.txt`);
  const env = {
    ...process.env,
    XDG_DATA_HOME: dataHome,
    TUVO_STARTUP_TRACE: trace,
    TUVO_SERVICE_ORIGIN: serviceOrigin,
  };
  delete env.WEBKIT_INSPECTOR_SERVER;
  const child = spawn(HOST_BINARY, [], {
    env,
    stdio: ["ignore", "ignore", "pipe"],
  });
  let stderr = "";
  child.stderr.on("data", (chunk) => (stderr += chunk));
  let started = null;
  const deadline = Date.now() + timeoutMs;
  try {
    for (;;) {
      started ??= processStartEpochMs(child.pid);
      const marks = readTrace(trace);
      if (until in marks) {
        const out = {};
        for (const [name, at] of Object.entries(marks))
          out[name] = at - started;
        return out;
      }
      if (child.exitCode !== null)
        throw new Error(`the host exited: ${stderr}`);
      if (Date.now() > deadline)
        throw new Error(`no "${until}" within ${timeoutMs} ms: ${stderr}`);
      await delay(5);
    }
  } finally {
    child.kill("SIGTERM");
    await Promise.race([exited(child), delay(10_000)]);
    if (child.exitCode === null && child.signalCode === null)
      child.kill("SIGKILL");
  }
}

const service = await startService({ web: false });
const results = { window: [], list: [] };
try {
  const fresh = await mkdtemp(join(tmpdir(), "tuvo-startup-"));
  try {
    await launchOnce({
      dataHome: fresh,
      serviceOrigin: service.origin,
      until: "first-frame",
    });
    for (let i = 0; i < RUNS; i++) {
      const run = await mkdtemp(join(tmpdir(), "tuvo-startup-"));
      results.window.push(
        await launchOnce({
          dataHome: run,
          serviceOrigin: service.origin,
          until: "first-frame",
        }),
      );
      await rm(run, {
        recursive: true,
        force: true,
        maxRetries: 10,
        retryDelay: 50,
      });
    }
  } finally {
    await rm(fresh, {
      recursive: true,
      force: true,
      maxRetries: 10,
      retryDelay: 50,
    });
  }

  const listHome = await mkdtemp(join(tmpdir(), "tuvo-startup-list-"));
  try {
    await prepareListFolder(service, listHome, TASKS);
    await launchOnce({
      dataHome: listHome,
      serviceOrigin: service.origin,
      until: "rows",
    });
    for (let i = 0; i < RUNS; i++) {
      results.list.push(
        await launchOnce({
          dataHome: listHome,
          serviceOrigin: service.origin,
          until: "rows",
        }),
      );
    }
  } finally {
    await rm(listHome, {
      recursive: true,
      force: true,
      maxRetries: 10,
      retryDelay: 50,
    });
  }
} finally {
  await service.stop();
}

const row = (label, runs, key) => {
  const values = runs.map((r) => r[key]).filter((v) => v !== undefined);
  if (!values.length) return `  ${label.padEnd(44)} -`;
  return `  ${label.padEnd(44)} median ${median(values).toFixed(0).padStart(5)} ms   min ${Math.min(
    ...values,
  )
    .toFixed(0)
    .padStart(5)} ms   max ${Math.max(...values)
    .toFixed(0)
    .padStart(5)} ms`;
};
console.log(
  `host start-up, launched on its own under Xvfb, ${RUNS} launches each`,
);
console.log(
  "a drawn window, fresh data folder (goal: first frame under 300 ms)",
);
console.log(
  row("process start -> window system ready", results.window, "gtk-ready"),
);
console.log(
  row("process start -> web context made", results.window, "context-ready"),
);
console.log(
  row("process start -> page load started", results.window, "load-started"),
);
console.log(
  row("process start -> window shown", results.window, "window-shown"),
);
console.log(
  row("process start -> window mapped", results.window, "window-mapped"),
);
console.log(
  row("process start -> page navigation start", results.window, "navigation"),
);
console.log(
  row(
    "process start -> first contentful paint",
    results.window,
    "first-contentful-paint",
  ),
);
console.log(
  row("process start -> document parsed", results.window, "dom-ready"),
);
console.log(row("process start -> first frame", results.window, "first-frame"));
console.log(
  `a ${TASKS}-task list restored from the offline snapshot (goal: rows under 800 ms)`,
);
console.log(row("process start -> first frame", results.list, "first-frame"));
console.log(
  row(
    "process start -> interface rendered",
    results.list,
    "interface-rendered",
  ),
);
console.log(row("process start -> frame drawn", results.list, "frame-drawn"));
console.log(row("process start -> a view shown", results.list, "list-view"));
console.log(
  row("process start -> at the list's address", results.list, "list-address"),
);
console.log(
  row("process start -> list page drawn", results.list, "list-page"),
);
console.log(row("process start -> first rows", results.list, "rows"));
