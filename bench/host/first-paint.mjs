// Start-up time of the real host under Xvfb: from the host process's start to
// the first painted frame of the interface, over several launches.
//
// The host is started by WebKitWebDriver (the test build, tuvo-automation), so
// "process start -> navigation start" includes the driver's session set-up
// before it asks for the window; "navigation start -> first frame" is the web
// view loading index.html from the asset table and painting it.
import { readFileSync } from "node:fs";
import { launchHost } from "../../e2e/lib/host.mjs";

const RUNS = Number(process.env.TUVO_BENCH_RUNS ?? 5);
const TICKS_PER_SECOND = 100; // USER_HZ on Linux

// Milliseconds since the epoch at which process `pid` started.
function processStartEpochMs(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  const startTicks = Number(fields[19]); // field 22 of the full line
  const uptimeSeconds = Number(readFileSync("/proc/uptime", "utf8").split(" ")[0]);
  const bootEpochMs = Date.now() - uptimeSeconds * 1000;
  return bootEpochMs + (startTicks / TICKS_PER_SECOND) * 1000;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const runs = [];
for (let i = 0; i < RUNS; i++) {
  const host = await launchHost();
  try {
    const pid = host.pid;
    if (pid === null) throw new Error("host process not found");
    const started = processStartEpochMs(pid);
    const page = await host.session.waitFor(
      `return window.__TUVO_FIRST_FRAME__ &&
              { navigation: performance.timeOrigin, firstFrame: window.__TUVO_FIRST_FRAME__ }`,
    );
    runs.push({
      toFirstFrame: page.firstFrame - started,
      toNavigation: page.navigation - started,
      navigationToFirstFrame: page.firstFrame - page.navigation,
    });
  } finally {
    await host.stop();
  }
}

const row = (label, key) =>
  `${label.padEnd(40)} median ${median(runs.map((r) => r[key]))
    .toFixed(0)
    .padStart(6)} ms   ` +
  `min ${Math.min(...runs.map((r) => r[key]))
    .toFixed(0)
    .padStart(6)} ms   ` +
  `max ${Math.max(...runs.map((r) => r[key]))
    .toFixed(0)
    .padStart(6)} ms`;
console.log(`host start-up under Xvfb, ${RUNS} launches (process start resolution 10 ms)`);
console.log(row("process start -> first frame", "toFirstFrame"));
console.log(row("  process start -> navigation start", "toNavigation"));
console.log(row("  navigation start -> first frame", "navigationToFirstFrame"));
