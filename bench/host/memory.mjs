// Memory of the real desktop host, launched on its own (no WebDriver): the host process and every process it started (WebKit's web
// and network processes), from /proc/<pid>/smaps_rollup, as proportional set size (PSS: a shared
// page counts once, split between the processes that map it; on a machine where other programs
// map the same libraries it reads lower) and as private memory (pages no other process has: the
// part the program alone costs, steady whatever else runs).
//  1. With a 1,000-task list open (signed in, the list's rows drawn). Goal: under 200 MB.
//  2. Over "an hour of use": a journey, run in the page (a test-build script, TUVO_TEST_SCRIPT),
//     that opens every screen in turn, again and again (in-app navigations, each waiting for the
//     screen to draw), sampled after every round. Goal: flat.
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as delay } from "node:timers/promises";
import { HOST_BINARY, processTree } from "../../e2e/lib/host.mjs";
import { startService } from "../../e2e/lib/service.mjs";
import { prepareListFolder } from "./list-folder.mjs";

const TASKS = Number(process.env.TUVO_BENCH_TASKS ?? 1000);
const ROUNDS = Number(process.env.TUVO_BENCH_ROUNDS ?? 20);
const SETTLE_MS = 3000;

function pssKb(pid) {
  const text = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  const field = (name) =>
    Number(new RegExp(`^${name}:\\s+(\\d+) kB`, "m").exec(text)?.[1] ?? 0);
  return {
    pss: field("Pss"),
    anon: field("Pss_Anon"),
    own: field("Private_Clean") + field("Private_Dirty"),
  };
}

function commandOf(pid) {
  return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
}

/** PSS of `root` and its descendants, in MB, per process name and in all. */
function treeMemory(root) {
  const pids = processTree(root);
  const per = {};
  let total = 0;
  let own = 0;
  for (const pid of pids) {
    try {
      const use = pssKb(pid);
      const name = commandOf(pid);
      const was = per[name] ?? { pss: 0, anon: 0, own: 0 };
      per[name] = {
        pss: was.pss + use.pss / 1024,
        anon: was.anon + use.anon / 1024,
        own: was.own + use.own / 1024,
      };
      total += use.pss / 1024;
      own += use.own / 1024;
    } catch {
      // gone meanwhile
    }
  }
  return { total, own, per };
}

const mb = (value) => `${value.toFixed(0)} MB`;

const SCREENS = [
  "/dashboard",
  "/calendar",
  "/notes",
  "/goals",
  "/time",
  "/focus",
  "/organize",
  "/filter/today",
  "/search",
  "/notifications",
  "/settings",
];

// The journey, run in the page itself: every screen in turn, each waited for until its view has
// drawn, ROUNDS times, starting once the list's rows are drawn and memory has been read; each
// round reported through the start-up trace as "round-<n>".
const JOURNEY = (screens, rounds, settleMs) => `(() => {
  const handler = window.webkit.messageHandlers.tuvoStartup;
  const post = (name) => handler.postMessage(name + " " + Date.now());
  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
  const shown = () => document.querySelector(".frame-view:not([hidden])");
  const visit = async (path) => {
    const before = shown();
    history.pushState({}, "", path);
    dispatchEvent(new PopStateEvent("popstate"));
    const started = performance.now();
    for (;;) {
      const view = shown();
      if (view && view !== before && view.childElementCount > 0) {
        await new Promise((done) => requestAnimationFrame(done));
        return true;
      }
      if (performance.now() - started > 20000) return false;
      await sleep(10);
    }
  };
  const run = async () => {
    const list = location.pathname;
    await sleep(${settleMs} * 2);
    let slow = 0;
    for (let round = 1; round <= ${rounds}; round++) {
      for (const path of [...${JSON.stringify(screens)}, list]) if (!(await visit(path))) slow += 1;
      post("round-" + round);
    }
    post("slow-" + slow);
    post("journey-done");
  };
  const start = new MutationObserver(() => {
    if (!document.querySelector(".lv-row")) return;
    start.disconnect();
    void run();
  });
  start.observe(document, { childList: true, subtree: true });
})();`;

function readTrace(file) {
  if (!existsSync(file)) return [];
  return readFileSync(file, "utf8")
    .split("\n")
    .filter(Boolean)
    .map((line) => line.split(" ")[0]);
}

const service = await startService({ web: false });
const dataHome = await mkdtemp(join(tmpdir(), "tuvo-memory-"));
const figures = {};
try {
  await prepareListFolder(service, dataHome, TASKS);
  const journey = join(dataHome, "journey.js");
  await writeFile(journey, JOURNEY(SCREENS, ROUNDS, SETTLE_MS));
  const trace = join(dataHome, "trace.txt");
  // The real host, launched on its own (as a person starts it) on the folder whose last run
  // showed the list.
  const env = {
    ...process.env,
    XDG_DATA_HOME: dataHome,
    TUVO_SERVICE_ORIGIN: service.origin,
    TUVO_STARTUP_TRACE: trace,
    TUVO_TEST_SCRIPT: journey,
  };
  delete env.WEBKIT_INSPECTOR_SERVER;
  const child = spawn(HOST_BINARY, [], { env, stdio: "ignore" });
  try {
    const seen = async (name, timeoutMs) => {
      const deadline = Date.now() + timeoutMs;
      while (!readTrace(trace).includes(name)) {
        if (child.exitCode !== null) throw new Error("the host exited");
        if (Date.now() > deadline)
          throw new Error(`no "${name}" within ${timeoutMs} ms`);
        await delay(20);
      }
    };
    await seen("rows", 60_000);
    await delay(SETTLE_MS); // the snapshot written, caches settled
    figures.listOpen = treeMemory(child.pid);
    const samples = [];
    const privateSamples = [];
    for (let round = 1; round <= ROUNDS; round++) {
      await seen(`round-${round}`, 300_000);
      const sample = treeMemory(child.pid);
      samples.push(sample.total);
      privateSamples.push(sample.own);
    }
    await seen("journey-done", 60_000);
    await delay(SETTLE_MS);
    figures.afterJourney = treeMemory(child.pid);
    figures.samples = samples;
    figures.privateSamples = privateSamples;
    const slow = readTrace(trace).find((name) => name.startsWith("slow-"));
    figures.slow = Number(slow?.slice(5) ?? 0);
  } finally {
    child.kill("SIGTERM");
    await new Promise((resolve) =>
      child.exitCode !== null ? resolve() : child.once("exit", resolve),
    );
  }
} finally {
  await service.stop();
  await rm(dataHome, {
    recursive: true,
    force: true,
    maxRetries: 10,
    retryDelay: 50,
  });
}

const { listOpen, afterJourney, samples, privateSamples } = figures;
console.log(`host memory (the host and the processes it started)`);
console.log(
  `  ${TASKS}-task list open: PSS ${mb(listOpen.total)}, private ${mb(listOpen.own)} ` +
    `(goal: under 200 MB)`,
);
for (const [name, use] of Object.entries(listOpen.per)) {
  console.log(
    `    ${name.padEnd(18)} PSS ${mb(use.pss).padStart(7)}   private ${mb(use.own).padStart(7)}` +
      `   (anonymous ${mb(use.anon)})`,
  );
}
const trend = (values) => {
  const third = Math.max(1, Math.floor(values.length / 3));
  const early = values.slice(1, third + 1).reduce((a, b) => a + b, 0) / third;
  const late = values.slice(-third).reduce((a, b) => a + b, 0) / third;
  return `${mb(early)} -> ${mb(late)} (${late >= early ? "+" : ""}${(late - early).toFixed(0)} MB)`;
};
console.log(
  `  every screen opened ${ROUNDS} times (${ROUNDS * (SCREENS.length + 1)} navigations), ` +
    `after the first round (goal: flat): PSS ${trend(samples)}, private ${trend(privateSamples)}; ` +
    `settled at the end: PSS ${mb(afterJourney.total)}, private ${mb(afterJourney.own)}`,
);
console.log(
  `    PSS per round:     ${samples.map((s) => s.toFixed(0)).join(" ")}`,
);
console.log(
  `    private per round: ${privateSamples.map((s) => s.toFixed(0)).join(" ")}`,
);
if (figures.slow)
  console.log(`    ${figures.slow} screens did not draw within 20 s`);
