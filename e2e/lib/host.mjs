// Launches the real desktop host (build/bin/tuvo-automation) through
// WebKitWebDriver with its own data directory, so each test starts fresh and
// a restart finds what the previous run stored.
import { execFileSync } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { setTimeout as delay } from "node:timers/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { registerHost } from "./journey.mjs";
import { Driver } from "./webdriver.mjs";

export const REPO_ROOT = resolve(
  fileURLToPath(new URL("../..", import.meta.url)),
);
export const BUILD_DIR = process.env.TUVO_BUILD_DIR ?? join(REPO_ROOT, "build");
export const HOST_BINARY = join(BUILD_DIR, "bin", "tuvo-automation");
export const CLIENT_DIST = join(REPO_ROOT, "client", "dist");
export const START_URL = "tuvo://localhost/index.html";

/** True when the host and the driver are there to be tested. */
export function hostAvailable() {
  return existsSync(HOST_BINARY) && existsSync("/usr/bin/WebKitWebDriver");
}

/** Every process now: pid -> { parent, name } (the kernel keeps 15 characters of a name). */
export function processTable() {
  const table = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      table.set(Number(entry), {
        name: stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")),
        parent: Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]),
      });
    } catch {
      // the process ended while we looked
    }
  }
  return table;
}

/** `root` and every process below it, parents before children. */
export function processTree(root, table = processTable()) {
  const pids = [root];
  for (let i = 0; i < pids.length; i++) {
    for (const [pid, { parent }] of table) if (parent === pids[i]) pids.push(pid);
  }
  return pids;
}

/** The id of the host process that the driver with process id `driverPid` started, or null. */
export function hostProcessId(driverPid) {
  for (const [pid, { parent, name }] of processTable()) {
    if (parent === driverPid && name.startsWith("tuvo-automation")) return pid;
  }
  return null;
}

// True while `pid` is alive (a zombie waiting to be reaped counts as gone).
function running(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return (
      stat.slice(stat.lastIndexOf(")") + 2, stat.lastIndexOf(")") + 3) !== "Z"
    );
  } catch {
    return false;
  }
}

/** A running host: `session` drives its window. */
export class RunningHost {
  constructor({ dataHome, serviceOrigin, ownsDataHome, env = {} }) {
    this.extraEnv = env;
    this.dataHome = dataHome;
    this.serviceOrigin = serviceOrigin;
    this.ownsDataHome = ownsDataHome;
    this.driver = null;
    this.session = null;
  }

  async start() {
    const env = { ...process.env, ...this.extraEnv, XDG_DATA_HOME: this.dataHome };
    if (this.serviceOrigin) env.TUVO_SERVICE_ORIGIN = this.serviceOrigin;
    else delete env.TUVO_SERVICE_ORIGIN;
    this.driver = await Driver.start({ env });
    const driver = this.driver;
    this.forget = registerHost({
      log: () => driver.stderr(),
      screenshot: () => this.session.screenshot(),
    });
    try {
      this.session = await this.driver.newSession({ binary: HOST_BINARY });
      await this.session.setTimeouts({
        script: 30000,
        pageLoad: 30000,
        implicit: 0,
      });
      await this.waitForInterface();
    } catch (error) {
      await this.driver.stop();
      throw error;
    }
    return this;
  }

  /** Waits until the window shows the interface's document from the local scheme. */
  waitForInterface() {
    return this.session.waitFor(
      `return location.href.startsWith("tuvo://") && document.readyState === "complete" &&
              !!window.__TUVO_HOST__ && location.href`,
    );
  }

  /** Ends this run (closing the window ends the process) and starts again on the same data. */
  async restart() {
    await this.close();
    return this.start();
  }

  /** The X window id of the host's visible window (xdotool). */
  windowId() {
    const ids = execFileSync(
      "xdotool",
      ["search", "--onlyvisible", "--pid", String(this.pid)],
      {
        encoding: "utf8",
      },
    )
      .trim()
      .split("\n");
    if (ids.length !== 1 || !ids[0])
      throw new Error(`host windows: ${JSON.stringify(ids)}`);
    return ids[0];
  }

  /**
   * Quits the way a person does, with the Quit shortcut (Ctrl+Q) typed into the window, and waits
   * for the process to end by itself; then ends the driver's session. Answers how long the
   * process took to exit.
   */
  async quit(timeoutMs = 15000) {
    const pid = this.pid;
    if (pid === null) throw new Error("host process not found");
    const windowId = this.windowId();
    execFileSync("xdotool", ["windowfocus", "--sync", windowId]);
    const asked = Date.now();
    execFileSync("xdotool", ["key", "--clearmodifiers", "ctrl+q"]);
    while (running(pid)) {
      if (Date.now() - asked > timeoutMs)
        throw new Error(`the host did not quit in ${timeoutMs} ms`);
      await delay(10);
    }
    const exitedAfterMs = Date.now() - asked;
    await this.close();
    return exitedAfterMs;
  }

  /** The host process's id. */
  get pid() {
    return this.driver ? hostProcessId(this.driver.child.pid) : null;
  }

  /** Ends the session (which closes the window and so the host) and waits for the process to go. */
  async close() {
    const pid = this.pid;
    if (this.session) {
      await this.session.delete().catch(() => {});
      this.session = null;
    }
    if (this.driver) {
      await this.driver.stop();
      this.driver = null;
    }
    this.forget?.();
    this.forget = null;
    if (pid === null) return;
    const deadline = Date.now() + 10000;
    while (running(pid) && Date.now() < deadline) await delay(50);
    if (running(pid)) process.kill(pid, "SIGKILL");
  }

  /** Closes the host and removes a data directory it made. */
  async stop() {
    await this.close();
    if (this.ownsDataHome)
      await rm(this.dataHome, {
        recursive: true,
        force: true,
        maxRetries: 10,
        retryDelay: 50,
      });
  }
}

/**
 * Starts the host with an empty data directory (or `dataHome`) and, optionally, the service
 * origin the interface should use and more environment (e.g. `{ TZ: "Asia/Tokyo" }`).
 */
export async function launchHost({ serviceOrigin, dataHome, env } = {}) {
  const ownsDataHome = !dataHome;
  const home = dataHome ?? (await mkdtemp(join(tmpdir(), "tuvo-host-")));
  return new RunningHost({ dataHome: home, serviceOrigin, ownsDataHome, env }).start();
}
