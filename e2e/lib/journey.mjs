// Journeys import `test` and `describe` from here instead of node:test. When a journey fails, what
// explains it is left behind without a rerun: the run's output names the journey, the step (the
// line of the journey file where it failed), and prints the last lines the service and the host
// wrote; a picture of every page and window it still had open goes into
// <artifacts>/failures/, and its path is printed too.
//
// Browsers, hosts and services register themselves here (chromium.mjs, host.mjs, service.mjs). A
// browser or host the journey closes while it runs is really closed only once the journey has
// ended, so a failure inside a journey's own `try { … } finally { close() }` still finds it open.
import { after, afterEach, before, beforeEach, describe, test as nodeTest } from "node:test";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { ARTIFACTS_DIR } from "./artifacts-dir.mjs";

export { after, afterEach, before, beforeEach, describe };

const LOG_LINES = 40;

/** What is open now, across journeys of the file: services live longer than one journey. */
const open = {
  services: new Set(),
  hosts: new Set(),
  browsers: new Set(),
};

/** The journey running now, or null (hooks and set-up outside any journey). */
let current = null;

/** A service started for the journeys: `{ name, log() }`. Answers a function that forgets it. */
export function registerService(service) {
  open.services.add(service);
  return () => open.services.delete(service);
}

/** A host started for the journeys: `{ log(), screenshot() }`. Answers a function that forgets it. */
export function registerHost(host) {
  open.hosts.add(host);
  return () => open.hosts.delete(host);
}

/**
 * A browser just launched: `{ pages() }`. Answers its close: inside a journey the close waits
 * until the journey ends (so a failure can still take its picture); outside one it happens now.
 */
export function registerBrowser(browser, reallyClose) {
  open.browsers.add(browser);
  const close = async () => {
    open.browsers.delete(browser);
    await reallyClose();
  };
  return () => {
    if (!current) return close();
    current.closes.push(close);
    return Promise.resolve();
  };
}

function slug(text) {
  return text
    .replace(/[^a-z0-9]+/gi, "-")
    .replace(/^-|-$/g, "")
    .slice(0, 60)
    .toLowerCase();
}

/** The first frame of the stack inside a journey file: the step that failed. */
export function failedStep(error) {
  const stack = String(error?.stack ?? "");
  const frame = stack.split("\n").find((line) => /\/e2e\/journeys\/[^/]+\.mjs:\d+/.test(line));
  const match = frame && /\/e2e\/(journeys\/[^/]+\.mjs:\d+(?::\d+)?)/.exec(frame);
  return match ? match[1] : "(no line of a journey file on the stack)";
}

function tail(text, lines = LOG_LINES) {
  const all = String(text ?? "")
    .trimEnd()
    .split("\n");
  return all.slice(-lines).join("\n");
}

async function pictures(name) {
  const folder = join(ARTIFACTS_DIR, "failures");
  await mkdir(folder, { recursive: true });
  const saved = [];
  let n = 0;
  for (const browser of open.browsers) {
    for (const page of browser.pages?.() ?? []) {
      const path = join(folder, `${name}-page${++n}.png`);
      try {
        await writeFile(path, await page.screenshot({ timeout: 5000 }));
        saved.push(`${path} (${page.url()})`);
      } catch (error) {
        saved.push(`page ${n}: no picture (${error.message.split("\n")[0]})`);
      }
    }
  }
  for (const host of open.hosts) {
    const path = join(folder, `${name}-host${++n}.png`);
    try {
      await writeFile(path, await host.screenshot());
      saved.push(`${path} (desktop window)`);
    } catch (error) {
      saved.push(`host ${n}: no picture (${error.message.split("\n")[0]})`);
    }
  }
  return saved;
}

async function report(journey, error) {
  const name = slug(journey.name);
  const lines = [
    "",
    `──── journey failed: ${journey.name}`,
    `step: ${failedStep(error)}`,
    `error: ${String(error?.message ?? error).split("\n")[0]}`,
  ];
  for (const picture of await pictures(name).catch(() => [])) {
    lines.push(`picture: ${picture}`);
  }
  for (const service of open.services) {
    lines.push(`── last lines of ${service.name ?? "the service"}:`, tail(service.log()));
  }
  for (const host of open.hosts) {
    lines.push("── last lines of the desktop host:", tail(host.log()));
  }
  lines.push("────", "");
  const text = lines.join("\n");
  process.stderr.write(text);
  await mkdir(join(ARTIFACTS_DIR, "failures"), { recursive: true }).catch(() => {});
  await writeFile(join(ARTIFACTS_DIR, "failures", `${name}.txt`), text).catch(() => {});
}

function wrap(name, fn) {
  if (typeof fn !== "function") return fn;
  return async (t) => {
    const journey = { name: t?.fullName ?? name, closes: [] };
    const outer = current;
    current = journey;
    try {
      await fn(t);
    } catch (error) {
      await report(journey, error);
      throw error;
    } finally {
      current = outer;
      for (const close of journey.closes) await close().catch(() => {});
    }
  };
}

/** node:test's `test`, with the failure report above. Same arguments. */
export function test(name, options, fn) {
  if (typeof options === "function") return nodeTest(name, wrap(name, options));
  return nodeTest(name, options, wrap(name, fn));
}
test.skip = (name, options, fn) => nodeTest.skip(name, options, fn);
test.todo = (name, options, fn) => nodeTest.todo(name, options, fn);
