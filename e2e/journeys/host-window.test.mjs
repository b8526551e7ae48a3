// The real desktop host under Xvfb: its window, its size limits and the page
// global the interface uses to find it.
import { after, before, describe, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as delay } from "node:timers/promises";
import { launchHost, REPO_ROOT } from "../lib/host.mjs";
import { saveArtifact } from "../lib/chromium.mjs";

const settings = JSON.parse(
  readFileSync(join(REPO_ROOT, "build-settings.json"), "utf8"),
);

// Width and height from a PNG's header.
function pngSize(png) {
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}

// The host's top-level X window as xwininfo lists it: name, class and size.
function hostWindowsOnDisplay() {
  const tree = execFileSync("xwininfo", ["-root", "-tree"], {
    encoding: "utf8",
  });
  return tree
    .split("\n")
    .filter((line) => line.includes(`("${settings.applicationId}"`))
    .map((line) => {
      const match = line.match(/"([^"]*)": \("[^"]*" "[^"]*"\)\s+(\d+)x(\d+)/);
      return (
        match && {
          name: match[1],
          width: Number(match[2]),
          height: Number(match[3]),
        }
      );
    })
    .filter(Boolean);
}

/** The sizes of the icons the window offers the window manager (_NET_WM_ICON). */
function windowIconSizes(windowId) {
  const text = execFileSync("xprop", ["-id", windowId, "_NET_WM_ICON"], {
    encoding: "utf8",
    maxBuffer: 64 * 1024 * 1024,
  });
  return [...text.matchAll(/Icon \((\d+) x (\d+)\)/g)].map(
    (m) => `${m[1]}x${m[2]}`,
  );
}

/** Waits until a window manager has framed the window (it sets _NET_FRAME_EXTENTS then). */
async function managedByWindowManager(windowId, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const text = execFileSync(
      "xprop",
      ["-id", windowId, "_NET_FRAME_EXTENTS"],
      { encoding: "utf8" },
    );
    if (/=\s*\d+,\s*\d+,\s*\d+,\s*\d+/.test(text)) return;
    if (Date.now() > deadline)
      throw new Error(`no window manager framed ${windowId}: ${text}`);
    await delay(50);
  }
}

const innerSize = (session) =>
  session.executeScript("return [innerWidth, innerHeight];");

describe("desktop host window", () => {
  const origin = "http://127.0.0.1:1";
  let host;

  before(async () => {
    host = await launchHost({ serviceOrigin: origin });
  });
  after(async () => {
    await host?.stop();
  });

  test("opens one window titled Tuvo whose web view is 1280 x 832", async () => {
    const { session } = host;
    assert.equal(await session.url(), "tuvo://localhost/index.html");
    assert.deepEqual(await innerSize(session), [1280, 832]);

    // The window holds the menu bar above the view.
    const rect = await session.windowRect();
    assert.equal(rect.width, 1280);
    assert.ok(
      rect.height > 832 && rect.height < 900,
      `window height ${rect.height}`,
    );
    const windows = hostWindowsOnDisplay();
    assert.equal(windows.length, 1, JSON.stringify(windows));
    assert.deepEqual(windows[0], {
      name: "Tuvo",
      width: 1280,
      height: rect.height,
    });

    // The document painted something of its own.
    const painted = await session.waitFor(
      `return document.body && document.body.getBoundingClientRect().height > 0 &&
              document.body.childElementCount > 0`,
    );
    assert.equal(painted, true);
    const png = await session.screenshot();
    assert.deepEqual(pngSize(png), { width: 1280, height: 832 });
    await saveArtifact("host-window", png);
  });

  test("keeps the web view at 720 x 560 or more and has no upper limit", async () => {
    const { session } = host;
    await session.setWindowRect({ width: 500, height: 400 });
    assert.deepEqual(await innerSize(session), [720, 560]);
    await session.setWindowRect({ width: 1700, height: 1100 });
    const [width, height] = await innerSize(session);
    assert.equal(width, 1700);
    assert.ok(height > 1000 && height < 1100, `view height ${height}`);
    const start = await session.windowRect();
    await session.setWindowRect({
      width: 1280,
      height: start.height - height + 832,
    });
    assert.deepEqual(await innerSize(session), [1280, 832]);
  });

  test("shows the application icon", async () => {
    const windowId = host.windowId();
    assert.deepEqual(windowIconSizes(windowId), ["32x32", "128x128"]);
    // A window manager draws the icon in the title bar: the picture shows it there.
    const manager = spawn("openbox", ["--sm-disable"], { stdio: "ignore" });
    try {
      await managedByWindowManager(windowId);
      await saveArtifact(
        "host-window-icon",
        execFileSync("import", ["-window", "root", "png:-"], {
          maxBuffer: 64 * 1024 * 1024,
        }),
      );
    } finally {
      manager.kill();
    }
  });

  test("offers the command bridge with the host's version and service origin", async () => {
    const seen = await host.session.executeScript(
      `const h = window.__TUVO_HOST__;
       return { version: h.version, serviceOrigin: h.serviceOrigin, invoke: typeof h.invoke,
                frozen: Object.isFrozen(h), origin: location.origin };`,
    );
    assert.deepEqual(seen, {
      version: settings.hostVersion,
      serviceOrigin: origin,
      invoke: "function",
      frozen: true,
      origin: "tuvo://localhost",
    });
    assert.notEqual(seen.origin, settings.serviceOrigin);
  });
});

describe("desktop host without a service origin override", () => {
  test("uses the built-in service origin", async () => {
    const host = await launchHost();
    try {
      const origin = await host.session.executeScript(
        "return window.__TUVO_HOST__.serviceOrigin",
      );
      assert.equal(origin, settings.serviceOrigin);
    } finally {
      await host.stop();
    }
  });
});
