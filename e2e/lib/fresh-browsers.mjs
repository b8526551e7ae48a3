// One running service serving the built interface for a whole journey file, and a fresh browser
// profile for every journey in it: each journey is a new device, so nothing of the last one (its
// offline snapshot, its outbox, its last location, its cookies) carries over.
//
// TUVO_E2E_WEB may name another folder with the built interface (default client/dist).
import { after, afterEach, before, beforeEach } from "node:test";
import { existsSync } from "node:fs";
import { resolve } from "node:path";
import { launchChromium, saveScreenshot } from "./chromium.mjs";
import { CLIENT_DIST, SERVER_BINARY, startService } from "./service.mjs";

/**
 * Registers the file's hooks and returns `{ skip, web, service, browser }`: `skip` is false or
 * the reason the journeys cannot run; `web` is the folder of the built interface; `service` and
 * `browser` are filled in by the hooks (read them inside a journey, not at the top of the file). With `endShots`, the last screen of every journey
 * is saved as "<endShots>-<journey name>" for looking into a failure.
 */
export function serviceWithFreshBrowsers({ endShots } = {}) {
  const web = resolve(process.env.TUVO_E2E_WEB || CLIENT_DIST);
  const available = existsSync(SERVER_BINARY) && existsSync(`${web}/index.html`);
  const run = {
    skip: available ? false : "the service or the interface is not built",
    web,
    service: undefined,
    browser: undefined,
  };

  before(async () => {
    if (run.skip) return;
    run.service = await startService({ web });
  });

  after(async () => {
    await run.service?.stop();
  });

  beforeEach(async () => {
    if (run.skip) return;
    run.browser = await launchChromium();
  });

  afterEach(async (t) => {
    const browser = run.browser;
    if (!browser) return;
    run.browser = undefined;
    if (endShots) {
      const name = t.name.replace(/[^a-z0-9]+/gi, "-").slice(0, 40).toLowerCase();
      await saveScreenshot(browser.page, `${endShots}-${name}`).catch(() => {});
    }
    await browser.close();
  });

  return run;
}
