// Whole-page pictures of the design system's primitives page in Chromium: light, dark, true black
// and compact density, saved to $TUVO_ARTIFACTS as design-primitives-<look>.png for review. What
// the page must show is checked by journeys/design-primitives.test.mjs.
import { existsSync } from "node:fs";
import { join } from "node:path";
import { launchChromium, saveScreenshot } from "../lib/chromium.mjs";
import { DIST, serveDist } from "../lib/dist-server.mjs";

const SETTINGS_KEY = "tasklist:settings";

const LOOKS = [
  { name: "light", settings: { theme: "light" } },
  { name: "dark", settings: { theme: "dark" } },
  { name: "true-black", settings: { theme: "dark", oledDark: true } },
  { name: "compact", settings: { theme: "light", density: "compact" } },
];

if (!existsSync(join(DIST, "index.html"))) {
  console.error("client/dist is not built: run `npm run build` in client/");
  process.exit(1);
}

const server = await serveDist();
const browser = await launchChromium({ viewport: { width: 1280, height: 900 } });
try {
  const { page } = browser;
  // Pictures are taken at rest: no animation caught half-way.
  await page.emulateMedia({ reducedMotion: "reduce" });
  for (const look of LOOKS) {
    await page.goto(`${server.origin}/?primitives=1`);
    await page.evaluate(
      ([key, value]) => localStorage.setItem(key, value),
      [SETTINGS_KEY, JSON.stringify(look.settings)],
    );
    await page.reload();
    await page.getByRole("heading", { name: /design system/ }).waitFor();
    await page.evaluate(() => document.fonts.ready);
    const saved = await saveScreenshot(page, `design-primitives-${look.name}`, { fullPage: true });
    console.log(saved);
  }
} finally {
  await browser.close();
  await server.close();
}
