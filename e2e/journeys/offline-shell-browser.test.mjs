// The browser build's offline shell when a new build is deployed: the page that started with the
// old build keeps working, the new build's worker takes over, and the page's next navigation
// loads the new build (its footer names the new build). The service serves a copy of the built
// interface that the journey replaces with a second build made for it.
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { cp, mkdtemp, readdir, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { promisify } from "node:util";
import { launchChromium } from "../lib/chromium.mjs";
import { CLIENT_DIST, SERVER_BINARY, startService } from "../lib/service.mjs";
import { signUp, uniqueEmail } from "./list-steps.mjs";

const CLIENT = resolve(CLIENT_DIST, "..");
const NEW_COMMIT = "beef123";
const NEW_STAMP = `${NEW_COMMIT}-2031-05-06T00:00:00.000Z`;

const skip =
  existsSync(SERVER_BINARY) && existsSync(`${CLIENT_DIST}/index.html`)
    ? false
    : "the service or the interface is not built";

let folder;
let service;
let browser;

before(async () => {
  if (skip) return;
  folder = await mkdtemp(join(tmpdir(), "tuvo-shell-"));
  await cp(CLIENT_DIST, join(folder, "web"), { recursive: true });
  // The next build: the same sources with another build stamp.
  await promisify(execFile)(
    "npx",
    ["vite", "build", "--outDir", join(folder, "next"), "--emptyOutDir", "--logLevel", "error"],
    { cwd: CLIENT, env: { ...process.env, TUVO_BUILD_STAMP: NEW_STAMP } },
  );
  service = await startService({ web: join(folder, "web") });
});

after(async () => {
  await browser?.close();
  await service?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

/** Replaces the served interface with the next build, as a deployment does. */
async function deployNextBuild() {
  const web = join(folder, "web");
  for (const entry of await readdir(web)) await rm(join(web, entry), { recursive: true });
  await cp(join(folder, "next"), web, { recursive: true });
}

test("a new build: the open page keeps working, and its next navigation loads the new build", { skip }, async () => {
  browser = await launchChromium();
  const { page } = browser;
  await signUp(page, service.origin, uniqueEmail("shell-update"));
  await page.waitForFunction(
    () => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null),
    null,
    { timeout: 30_000 },
  );
  const footer = page.locator("footer").filter({ hasText: "build" }).first();
  assert.doesNotMatch(await footer.textContent(), new RegExp(NEW_COMMIT));
  await page.evaluate(() => {
    window.__shellJourneyMark = true;
    window.__workerChanged = false;
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      window.__workerChanged = true;
    });
  });

  await deployNextBuild();
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r?.update()));
  await page.waitForFunction(() => window.__workerChanged === true, null, { timeout: 30_000 });
  // Nothing reloads under the person's hands: the old build is still the one running.
  assert.equal(await page.evaluate(() => window.__shellJourneyMark === true), true);

  await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: /^Today/ }).click();
  await page.waitForFunction(() => window.__shellJourneyMark !== true, null, { timeout: 15_000 });
  await page.waitForURL(/\/filter\/today$/);
  await page.locator("footer", { hasText: `build ${NEW_COMMIT}` }).first().waitFor();
});
