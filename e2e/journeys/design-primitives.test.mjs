// The design system in Chromium: the primitives page in light, dark and true black, the accent
// table's exact colours, the overlay stack's Escape order, and the toasts and dialogs as drawn.
// Whole-page pictures of the primitives page come from scripts/screenshots.
import { after, before, describe, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { launchChromium, saveScreenshot } from "../lib/chromium.mjs";
import { DIST, serveDist } from "../lib/dist-server.mjs";

const SETTINGS_KEY = "tasklist:settings";

const APPEARANCES = [
  { name: "light", settings: { theme: "light" }, body: "rgb(247, 247, 248)" },
  { name: "dark", settings: { theme: "dark" }, body: "rgb(27, 27, 30)" },
  { name: "true-black", settings: { theme: "dark", oledDark: true }, body: "rgb(0, 0, 0)" },
];

// The accent table: the light and the dark scheme's main tone of every preset.
const ACCENTS = {
  Indigo: ["#4f46e5", "#818cf8"],
  Violet: ["#7c3aed", "#a78bfa"],
  Blue: ["#2563eb", "#60a5fa"],
  Teal: ["#0d9488", "#2dd4bf"],
  Emerald: ["#059669", "#34d399"],
  Amber: ["#d97706", "#fbbf24"],
  Rose: ["#e11d48", "#fb7185"],
};

function rgb(hex) {
  const n = Number.parseInt(hex.slice(1), 16);
  return `rgb(${n >> 16}, ${(n >> 8) & 255}, ${n & 255})`;
}

const built = existsSync(join(DIST, "index.html"));

describe("design primitives", { skip: built ? false : "client/dist is not built" }, () => {
  let server;
  let browser;
  let page;

  before(async () => {
    server = await serveDist();
    browser = await launchChromium({ viewport: { width: 1280, height: 900 } });
    page = browser.page;
    // Screenshots are taken at rest: no animation caught half-way.
    await page.emulateMedia({ reducedMotion: "reduce" });
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  /** Opens the primitives page with `settings` stored as the per-device settings record. */
  async function open(settings) {
    await page.goto(`${server.origin}/?primitives=1`);
    await page.evaluate(
      ([key, value]) => localStorage.setItem(key, value),
      [SETTINGS_KEY, JSON.stringify(settings)],
    );
    await page.reload();
    await page.getByRole("heading", { name: /design system/ }).waitFor();
    await page.evaluate(() => document.fonts.ready);
  }

  const css = (selector, property) =>
    page.$eval(selector, (el, p) => getComputedStyle(el).getPropertyValue(p), property);

  for (const look of APPEARANCES) {
    test(`draws the primitives in ${look.name}`, async () => {
      await open(look.settings);
      const theme = await page.evaluate(() => document.documentElement.dataset.theme);
      assert.equal(theme, look.settings.theme);
      assert.equal(await css("body", "background-color"), look.body);
      assert.equal(
        await page.evaluate(() => document.fonts.check("13px 'Inter Variable'")),
        true,
        "the UI font is loaded",
      );
    });
  }

  test("gives the primary button the accent table's exact tone in both schemes", async () => {
    for (const [scheme, index] of [
      ["light", 0],
      ["dark", 1],
    ]) {
      await open({ theme: scheme });
      for (const [label, tones] of Object.entries(ACCENTS)) {
        await page.getByRole("radio", { name: label, exact: true }).click();
        const bg = await css(".ui-button--primary", "background-color");
        assert.equal(bg, rgb(tones[index]), `${label} in ${scheme}`);
      }
      const stored = await page.evaluate(
        (key) => JSON.parse(localStorage.getItem(key)),
        SETTINGS_KEY,
      );
      assert.equal(stored.accent, "rose");
    }
  });

  test("compact density tightens controls", async () => {
    await open({ theme: "light", density: "comfortable" });
    const comfortable = await page.$eval(
      ".ui-button--md",
      (el) => el.getBoundingClientRect().height,
    );
    await page.getByRole("radio", { name: "Compact" }).click();
    const compact = await page.$eval(".ui-button--md", (el) => el.getBoundingClientRect().height);
    assert.equal(comfortable, 32);
    assert.equal(compact, 28);
  });

  test("routes Escape to the topmost layer: the menu inside a dialog first", async () => {
    await open({ theme: "dark" });
    await page.getByRole("button", { name: "Open dialog" }).click();
    const dialog = page.getByRole("dialog", { name: "New list" });
    await dialog.waitFor();
    assert.equal(
      await page.evaluate(() => document.activeElement?.getAttribute("placeholder")),
      "e.g. Home renovation",
    );
    await dialog.getByRole("button", { name: "No folder" }).click();
    await page.getByRole("menu", { name: "Folder" }).waitFor();
    await saveScreenshot(page, "design-dialog-menu-dark");
    await page.keyboard.press("Escape");
    await page.getByRole("menu").first().waitFor({ state: "detached" });
    assert.equal(await dialog.count(), 1, "Escape closes the menu, not the dialog under it");
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    assert.equal(
      await page.evaluate(() => document.activeElement?.textContent),
      "Open dialog",
      "focus returns to the opener",
    );
  });

  test("draws the menu, the confirmation and toasts", async () => {
    await open({ theme: "light" });
    await page.getByRole("button", { name: "List actions" }).click();
    await page.getByRole("menu", { name: "List actions" }).waitFor();
    await saveScreenshot(page, "design-menu-light");
    await page.keyboard.press("Escape");

    await page.getByRole("button", { name: "Success" }).click();
    await page.getByRole("button", { name: "Error" }).click();
    await page.getByRole("button", { name: "Undo", exact: true }).click();
    await page.locator(".toast[role=alert]").waitFor();
    assert.equal(await page.locator(".toast").count(), 3);
    await saveScreenshot(page, "design-toasts-light");

    await page.getByRole("button", { name: "Delete list…" }).click();
    const question = page.getByRole("alertdialog");
    await question.waitFor();
    assert.equal(
      await page.evaluate(() => document.activeElement?.textContent),
      "Delete",
      "the confirm button has the first focus",
    );
    await saveScreenshot(page, "design-confirm-light");
    await page.keyboard.press("Escape");
    await question.waitFor({ state: "detached" });
  });

  test("shows a visible focus ring on keyboard focus", async () => {
    await open({ theme: "light" });
    await page.getByRole("button", { name: "Cancel" }).focus();
    await page.keyboard.press("Tab");
    const outline = await page.evaluate(() => {
      const s = getComputedStyle(document.activeElement);
      return `${s.outlineStyle} ${s.outlineWidth}`;
    });
    assert.equal(outline, "solid 2px");
  });
});
