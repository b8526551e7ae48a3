// Feed addresses into this machine or a private network are refused, as the service runs by
// default: the settings panel says why, stays open, and nothing is stored — and the address's
// server never hears from the service.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { launchChromium, saveScreenshot } from "../lib/chromium.mjs";
import { startFeedServer } from "../lib/feed-server.mjs";
import { CLIENT_DIST, SERVER_BINARY, startService } from "../lib/service.mjs";
import { buildFeed } from "./calendar-feed.mjs";
import { call, signUpToCalendar } from "./calendar-steps.mjs";
import { uniqueEmail } from "./list-steps.mjs";

const skip =
  existsSync(SERVER_BINARY) && existsSync(`${CLIENT_DIST}/index.html`)
    ? false
    : "the service or the interface is not built";

let feed;
let service;

before(async () => {
  if (skip) return;
  feed = await startFeedServer(buildFeed().text);
  service = await startService();
});

after(async () => {
  await service?.stop();
  await feed?.stop();
});

test("feed addresses on this machine, the metadata address or a private name are refused", { skip }, async () => {
  const browser = await launchChromium({ timezoneId: "Europe/Berlin" });
  const { page } = browser;
  try {
    await signUpToCalendar(page, service.origin, uniqueEmail("calendar-safety"));
    await page.getByRole("button", { name: "Settings" }).click();
    const port = new URL(feed.url).port;
    for (const url of [
      feed.url,
      `http://localhost:${port}/calendar.ics`,
      "http://169.254.169.254/latest/meta-data/",
      `http://2130706433:${port}/calendar.ics`,
      "http://10.0.0.8/calendar.ics",
    ]) {
      await page.getByLabel(/Calendar feed URL/).fill(url);
      await page.getByRole("button", { name: "Save", exact: true }).click();
      await page.locator(".toast", { hasText: /private or local network/ }).last().waitFor();
      await page.getByRole("region", { name: "Calendar settings" }).waitFor();
      await page.locator(".toast button[aria-label]").last().click().catch(() => {});
    }
    await saveScreenshot(page, "calendar-feed-refused");
    assert.equal(feed.hits, 0, "the feed's server was never asked");
    const prefs = await call(page, "GET", "/calendar/prefs");
    assert.equal(prefs.hasFeed, false);
    assert.equal(prefs.calendarFeedUrl, null);
  } finally {
    await browser.close();
  }
});
