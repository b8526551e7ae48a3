// The real desktop host, launched on its own as a person starts it: when the page's process dies
// (here killed), the host says so in its log and loads the interface again, rather than leaving
// a blank window. The test build traces each page load ("navigation", "first-frame") into a file.
import { test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as delay } from "node:timers/promises";
import { HOST_BINARY, hostAvailable, processTable, processTree } from "../lib/host.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";

const skip =
  hostAvailable() && existsSync(SERVER_BINARY) ? false : "the host or the service is not built";

/** How many times each milestone was traced. */
function traced(file) {
  const counts = {};
  if (!existsSync(file)) return counts;
  for (const line of readFileSync(file, "utf8").split("\n")) {
    const name = line.split(" ")[0];
    if (name) counts[name] = (counts[name] ?? 0) + 1;
  }
  return counts;
}

/** The pids below `root` whose name begins with `name` (the kernel keeps 15 characters). */
function descendantsNamed(root, name) {
  const table = processTable();
  return processTree(root, table)
    .slice(1)
    .filter((pid) => table.get(pid)?.name.startsWith(name.slice(0, 15)));
}

async function until(what, check, timeoutMs = 30_000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting ${what}`);
    await delay(20);
  }
}

test("when the page's process dies, the host logs it and loads the interface again", { skip }, async () => {
  const service = await startService({ web: false });
  const dataHome = await mkdtemp(join(tmpdir(), "tuvo-recovery-host-"));
  const trace = join(dataHome, "trace.txt");
  const env = {
    ...process.env,
    XDG_DATA_HOME: dataHome,
    TUVO_STARTUP_TRACE: trace,
    TUVO_SERVICE_ORIGIN: service.origin,
  };
  delete env.WEBKIT_INSPECTOR_SERVER;
  const host = spawn(HOST_BINARY, [], { env, stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  host.stderr.on("data", (chunk) => (log += chunk));
  try {
    await until("for the first page to draw", () => traced(trace)["first-frame"] === 1);
    const [page] = await until("for the page's process", () => {
      const found = descendantsNamed(host.pid, "WebKitWebProcess");
      return found.length ? found : null;
    });
    process.kill(page, "SIGKILL");

    await until("for the interface to be loaded again", () => traced(trace)["first-frame"] >= 2);
    assert.equal(traced(trace).navigation, 2, "one new page load");
    assert.match(log, /the page's process ended \(crashed\); loading the interface again/);
    assert.equal(host.exitCode, null, "the host keeps running");
  } finally {
    host.kill("SIGTERM");
    await Promise.race([
      new Promise((done) => (host.exitCode !== null ? done() : host.once("exit", done))),
      delay(10_000),
    ]);
    if (host.exitCode === null && host.signalCode === null) host.kill("SIGKILL");
    await service.stop();
    await rm(service.dataDir, { recursive: true, force: true });
    await rm(dataHome, { recursive: true, force: true, maxRetries: 10, retryDelay: 50 });
  }
});
