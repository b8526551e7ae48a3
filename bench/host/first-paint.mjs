// Start-up time of the real host under Xvfb: from the host process's start to
// the first painted frame of the interface, over several launches.
//
// The host is started by WebKitWebDriver (the test build, tuvo-automation), so
// "process start -> navigation start" includes the driver's session set-up
// before it asks for the window; "navigation start -> first frame" is the web
// view loading index.html from the asset table and painting it.
import { launchHost } from "../../e2e/lib/host.mjs";
import { processStartEpochMs } from "./process-start.mjs";

const RUNS = Number(process.env.TUVO_BENCH_RUNS ?? 5);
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
console.log(
  `host start-up under Xvfb, ${RUNS} launches (process start resolution 10 ms)`,
);
console.log(row("process start -> first frame", "toFirstFrame"));
console.log(row("  process start -> navigation start", "toNavigation"));
console.log(row("  navigation start -> first frame", "navigationToFirstFrame"));
