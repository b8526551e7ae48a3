// Debian's Chromium through playwright-core (no downloaded browsers), with a
// fresh profile per launch, and screenshots saved as test artefacts.
import { mkdtemp, mkdir, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { ARTIFACTS_DIR } from "./artifacts-dir.mjs";
import { registerBrowser } from "./journey.mjs";

export { ARTIFACTS_DIR };

export const CHROMIUM_BINARY = process.env.CHROMIUM_BINARY ?? "/usr/bin/chromium";

export const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

/**
 * Launches Chromium headless with a fresh profile. Returns { context, page, close }.
 * `options` are passed to launchPersistentContext (viewport, baseURL, ...).
 */
export async function launchChromium(options = {}) {
  const userDataDir = await mkdtemp(join(tmpdir(), "tuvo-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM_BINARY,
    headless: true,
    args: ["--headless", ...CHROMIUM_ARGS],
    viewport: { width: 1280, height: 832 },
    ...options,
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const close = registerBrowser({ pages: () => context.pages() }, async () => {
    await context.close();
    await rm(userDataDir, { recursive: true, force: true });
  });
  return { context, page, close };
}

/** Writes a PNG (Buffer) as <artifacts>/<name>.png and returns its path. */
export async function saveArtifact(name, png) {
  await mkdir(ARTIFACTS_DIR, { recursive: true });
  const path = join(ARTIFACTS_DIR, `${name}.png`);
  await writeFile(path, png);
  return path;
}

/** Waits until no finite transition or animation is running (before a screenshot). */
export async function settled(page) {
  await page.waitForFunction(() =>
    document
      .getAnimations()
      .every(
        (animation) =>
          animation.playState !== "running" ||
          animation.effect?.getTiming().iterations === Infinity,
      ),
  );
}

/** Saves a screenshot of a Playwright page into the artefacts folder. */
export async function saveScreenshot(page, name, options = {}) {
  return saveArtifact(name, await page.screenshot({ fullPage: false, ...options }));
}
