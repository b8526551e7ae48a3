// Memory of the real desktop host: the host process and every process it started (WebKit's web
// and network processes), from /proc/<pid>/smaps_rollup, as proportional set size (PSS: a shared
// page counts once, split between the processes that map it; on a machine where other programs
// map the same libraries it reads lower) and as private memory (pages no other process has: the
// part the program alone costs, steady whatever else runs).
//  1. With a 1,000-task list open (signed in, the list's rows drawn). Goal: under 200 MB.
//  2. Over "an hour of use": a journey that opens every screen in turn, again and again (in-app
//     navigations, each waiting for the screen to draw), sampled after every round. Goal: flat.
import { readFileSync, readdirSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as delay } from "node:timers/promises";
import { startService } from "../../e2e/lib/service.mjs";
import { prepareListFolder } from "./list-folder.mjs";

const TASKS = Number(process.env.TUVO_BENCH_TASKS ?? 1000);
const ROUNDS = Number(process.env.TUVO_BENCH_ROUNDS ?? 20);
const SETTLE_MS = 3000;

/** Parent pid of every process. */
function parents() {
  const map = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      map.set(
        Number(entry),
        Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]),
      );
    } catch {
      // gone meanwhile
    }
  }
  return map;
}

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
  const byParent = parents();
  const pids = [root];
  for (let i = 0; i < pids.length; i++) {
    for (const [pid, parent] of byParent)
      if (parent === pids[i]) pids.push(pid);
  }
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

/** Moves inside the running interface to `path` and waits until its view has drawn. */
function visit(session, path) {
  return session.executeAsyncScript(
    `const [path, done] = arguments;
     history.pushState({}, "", path);
     dispatchEvent(new PopStateEvent("popstate"));
     const started = performance.now();
     const drawn = () => {
       const view = document.querySelector(".frame-view:not([hidden])");
       if (location.pathname === path.split("?")[0] && view && view.childElementCount > 0) {
         requestAnimationFrame(() => done(performance.now() - started));
       } else if (performance.now() - started > 20000) {
         done(-1);
       } else {
         setTimeout(drawn, 10);
       }
     };
     drawn();`,
    [path],
  );
}

const service = await startService({ web: false });
const dataHome = await mkdtemp(join(tmpdir(), "tuvo-memory-"));
let host;
const figures = {};
try {
  const opened = await prepareListFolder(service, dataHome, TASKS, {
    keepOpen: true,
  });
  host = opened.host;
  const listPath = `/lists/${opened.listId}`;
  const pid = host.pid;
  await delay(SETTLE_MS); // the snapshot written, caches settled
  figures.listOpen = treeMemory(pid);

  const samples = [];
  const privateSamples = [];
  let slow = 0;
  for (let round = 0; round < ROUNDS; round++) {
    for (const path of [...SCREENS, listPath]) {
      if ((await visit(host.session, path)) < 0) slow += 1;
    }
    const sample = treeMemory(pid);
    samples.push(sample.total);
    privateSamples.push(sample.own);
  }
  await delay(SETTLE_MS);
  figures.afterJourney = treeMemory(pid);
  figures.samples = samples;
  figures.privateSamples = privateSamples;
  figures.slow = slow;
} finally {
  await host?.stop();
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
