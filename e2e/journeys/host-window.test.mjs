// The real desktop host under Xvfb: its window, its size limits and the page
// global the interface uses to find it.
import { after, before, describe, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launchHost, REPO_ROOT } from "../lib/host.mjs";
import { saveArtifact } from "../lib/chromium.mjs";

const settings = JSON.parse(readFileSync(join(REPO_ROOT, "build-settings.json"), "utf8"));

// Width and height from a PNG's header.
function pngSize(png) {
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}

// The host's top-level X window as xwininfo lists it: name, class and size.
function hostWindowsOnDisplay() {
  const tree = execFileSync("xwininfo", ["-root", "-tree"], { encoding: "utf8" });
  return tree
    .split("\n")
    .filter((line) => line.includes(`("${settings.applicationId}"`))
    .map((line) => {
      const match = line.match(/"([^"]*)": \("[^"]*" "[^"]*"\)\s+(\d+)x(\d+)/);
      return match && { name: match[1], width: Number(match[2]), height: Number(match[3]) };
    })
    .filter(Boolean);
}

describe("desktop host window", () => {
  const origin = "http://127.0.0.1:1";
  let host;

  before(async () => {
    host = await launchHost({ serviceOrigin: origin });
  });
  after(async () => {
    await host?.stop();
  });

  test("opens one 1280 x 832 window titled Tuvo showing the interface", async () => {
    const { session } = host;
    assert.equal(await session.url(), "tuvo://localhost/index.html");
    const rect = await session.windowRect();
    assert.deepEqual([rect.width, rect.height], [1280, 832]);

    const windows = hostWindowsOnDisplay();
    assert.equal(windows.length, 1, JSON.stringify(windows));
    assert.deepEqual(windows[0], { name: "Tuvo", width: 1280, height: 832 });

    // The document painted something of its own.
    const painted = await session.waitFor(
      `return document.body && document.body.getBoundingClientRect().height > 0 &&
              document.body.childElementCount > 0`,
    );
    assert.equal(painted, true);
    const png = await session.screenshot();
    const size = pngSize(png);
    assert.equal(size.width, 1280);
    assert.ok(size.height > 700 && size.height <= 832, `view height ${size.height}`);
    await saveArtifact("host-window", png);
    try {
      await saveArtifact(
        "host-window-display",
        execFileSync("import", ["-window", "root", "png:-"]),
      );
    } catch {
      // ImageMagick is only needed for the extra picture of the whole display.
    }
  });

  test("refuses sizes below 720 x 560 and has no upper limit", async () => {
    const { session } = host;
    const small = await session.setWindowRect({ width: 500, height: 400 });
    assert.deepEqual([small.width, small.height], [720, 560]);
    const large = await session.setWindowRect({ width: 1700, height: 1100 });
    assert.deepEqual([large.width, large.height], [1700, 1100]);
    await session.setWindowRect({ width: 1280, height: 832 });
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
      const origin = await host.session.executeScript("return window.__TUVO_HOST__.serviceOrigin");
      assert.equal(origin, settings.serviceOrigin);
    } finally {
      await host.stop();
    }
  });
});
