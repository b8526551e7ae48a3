// Live updates and the offline shell in Chromium against the real service. Two browsers signed in
// to one account, both on the same list: a task created, completed and renamed in one shows in the
// other within a second, without a reload (the service's change events, heard by the second
// window, refetch its list). Then the browser build offline: with the network gone, a reload
// still starts the interface (the service worker's copy) and draws the list from the offline
// snapshot; a task added offline reaches the service, once, when the network is back.
import { test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { launchChromium, saveScreenshot, settled } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import {
  PASSWORD,
  api,
  eventually,
  quickAdd,
  row,
  serviceTasks,
  signUp,
  uniqueEmail,
} from "./list-steps.mjs";

const run = serviceWithFreshBrowsers({ endShots: "live-end" });
const { skip } = run;
const SECOND = 1000;

/** Signs in an account that exists, through the sign-in screen. */
async function logIn(page, origin, email) {
  await page.goto(`${origin}/`);
  await page.getByRole("button", { name: /Already have an account/ }).click();
  await page.getByRole("textbox", { name: "Email" }).fill(email);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Log in", exact: true }).click();
  await page.waitForURL(/\/dashboard$/);
}

async function openList(page, origin, list) {
  await page.goto(`${origin}/lists/${list.id}`);
  await page.getByRole("heading", { name: list.name, level: 1 }).waitFor();
}

/** Marks the document, so that a reload (which would forget the mark) shows. */
async function markDocument(page) {
  await page.evaluate(() => {
    window.__liveJourneyMark = true;
  });
}

async function stillTheSameDocument(page) {
  return page.evaluate(() => window.__liveJourneyMark === true);
}

/** Runs `change` in one window and answers how long the other took to show it. */
async function timeUntil(change, shown) {
  const started = Date.now();
  await change();
  await shown();
  return Date.now() - started;
}

test(
  "two windows on one account: a task created, completed and renamed in one shows in the other",
  { skip },
  async () => {
    const writer = run.browser.page;
    const origin = run.service.origin;
    const email = uniqueEmail("live");
    await signUp(writer, origin, email);
    const list = await api(writer, "POST", "/lists", { name: "Together" });
    await api(writer, "POST", "/tasks", { title: "Already there", listId: list.id });

    const second = await launchChromium();
    try {
      const reader = second.page;
      await logIn(reader, origin, email);
      await openList(writer, origin, list);
      await openList(reader, origin, list);
      await row(reader, "Already there").waitFor();
      await markDocument(reader);

      // Created in the writer's window.
      const created = await timeUntil(
        () => quickAdd(writer, "Buy milk"),
        () => row(reader, "Buy milk").waitFor({ timeout: 5 * SECOND }),
      );
      assert.ok(created < SECOND, `the new task showed in ${created} ms`);

      // Renamed in place.
      const renamed = await timeUntil(
        async () => {
          await writer.locator(".lv-title__text", { hasText: /^Buy milk$/ }).click();
          const field = writer.getByRole("textbox", { name: "Task title" });
          await field.fill("Buy oat milk");
          await field.press("Enter");
          await row(writer, "Buy oat milk").waitFor();
        },
        () => row(reader, "Buy oat milk").waitFor({ timeout: 5 * SECOND }),
      );
      assert.ok(renamed < SECOND, `the rename showed in ${renamed} ms`);
      assert.equal(await row(reader, "Buy milk").count(), 0);

      // Completed: the row leaves the other window's list of open tasks.
      const completed = await timeUntil(
        () => row(writer, "Buy oat milk").getByRole("button", { name: "Mark as complete" }).click(),
        () => row(reader, "Buy oat milk").waitFor({ state: "detached", timeout: 5 * SECOND }),
      );
      assert.ok(completed < SECOND, `the completion showed in ${completed} ms`);

      assert.ok(await stillTheSameDocument(reader), "the other window was never reloaded");
      await row(reader, "Already there").waitFor();
      await settled(reader);
      await saveScreenshot(reader, "live-browser-other-window");
    } finally {
      await second.close();
    }
  },
);

/** Waits until the offline snapshot holds `text` (it is written about a second after changes). */
function snapshotHolds(page, text) {
  return eventually(
    () =>
      page.evaluate(
        (wanted) =>
          new Promise((resolve) => {
            const opening = indexedDB.open("tuvo-offline");
            opening.onerror = () => resolve(false);
            opening.onsuccess = () => {
              const db = opening.result;
              const names = [...db.objectStoreNames];
              if (names.length === 0) {
                db.close();
                resolve(false);
                return;
              }
              const tx = db.transaction(names, "readonly");
              const reads = names.map(
                (name) =>
                  new Promise((done) => {
                    const all = tx.objectStore(name).getAll();
                    all.onsuccess = () => done(JSON.stringify(all.result));
                    all.onerror = () => done("");
                  }),
              );
              Promise.all(reads).then((texts) => {
                db.close();
                resolve(texts.some((t) => t.includes(wanted)));
              });
            };
          }),
        text,
      ),
    { what: `for the offline snapshot to hold "${text}"` },
  );
}

test(
  "offline: a reload starts from the worker's copy and the snapshot; an offline task syncs",
  { skip },
  async () => {
    const { page, context } = run.browser;
    const origin = run.service.origin;
    await signUp(page, origin, uniqueEmail("shell"));
    const list = await api(page, "POST", "/lists", { name: "Trip" });
    await openList(page, origin, list);
    await quickAdd(page, "Pack the tent");

    // The worker has copied the interface and controls the page.
    await page.waitForFunction(
      () => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null),
      null,
      { timeout: 30 * SECOND },
    );
    await snapshotHolds(page, "Pack the tent");

    await context.setOffline(true);
    const reloaded = await page.reload();
    assert.ok(reloaded?.fromServiceWorker(), "the document came from the service worker");
    await page.getByRole("heading", { name: "Trip", level: 1 }).waitFor();
    await row(page, "Pack the tent").waitFor();
    await page.getByRole("status").filter({ hasText: "Offline" }).first().waitFor();

    await quickAdd(page, "Buy matches");
    await page.getByText("Offline · 1 pending").waitFor();
    await settled(page);
    await saveScreenshot(page, "live-browser-offline-reload");

    await context.setOffline(false);
    await eventually(
      async () => (await serviceTasks(page, list.id)).some((t) => t.title === "Buy matches"),
      { what: "for the offline task to reach the service" },
    );
    await page.getByText("Offline · 1 pending").waitFor({ state: "detached" });
    const titles = (await serviceTasks(page, list.id)).map((t) => t.title).sort();
    assert.deepEqual(titles, ["Buy matches", "Pack the tent"]);
  },
);
