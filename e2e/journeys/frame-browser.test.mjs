// The frame in Chromium against the real service: the home redirect resumes the last location
// (with its open task), unknown paths redirect, the coming-soon placeholder, the calendar
// connection result, and the narrow layout's tab bar and drawer.
//
// TUVO_E2E_WEB may name another folder with the built interface (default client/dist).
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { launchChromium, saveScreenshot } from "../lib/chromium.mjs";
import { SERVER_BINARY, registerUser, startService } from "../lib/service.mjs";

const skip = existsSync(SERVER_BINARY) ? false : "tuvo-server is not built";

let service;
let browser;

before(async () => {
  if (skip) return;
  service = await startService({ web: process.env.TUVO_E2E_WEB || undefined });
  // These journeys make the interface's own files fail to load; the browser build's service
  // worker would serve its copy of them instead, so it is kept out.
  browser = await launchChromium({ serviceWorkers: "block" });
  const email = `frame-${Date.now()}@example.com`;
  const { cookie } = await registerUser(service.origin, email, "correct horse battery");
  const [name, value] = cookie.split("=");
  await browser.context.addCookies([{ name, value, url: service.origin }]);
});

after(async () => {
  await browser?.close();
  await service?.stop();
});

const frame = (page) => page.getByRole("navigation", { name: "Main" });
const path = (page) => {
  const url = new URL(page.url());
  return `${url.pathname}${url.search}`;
};

async function open(page, address) {
  await page.goto(`${service.origin}${address}`);
}

test("a cold start at / resumes the last location with its task open", { skip }, async () => {
  const { page } = browser;
  const pushed = page.waitForResponse(
    (response) =>
      response.request().method() === "PUT" &&
      response.request().postData()?.includes("task=xyz"),
  );
  await open(page, "/lists/abc?view=board&task=xyz");
  await frame(page).waitFor();
  await page.getByRole("complementary", { name: "Task editor" }).waitFor();
  await pushed;
  // Settings are never a place to resume.
  await page.getByRole("link", { name: "Settings" }).click();
  await page.waitForURL(/\/settings$/);

  await open(page, "/");
  await page.waitForURL(/\/lists\/abc\?/);
  assert.deepEqual(Object.fromEntries(new URL(page.url()).searchParams), {
    view: "board",
    task: "xyz",
  });
  await page.getByRole("complementary", { name: "Task editor" }).waitFor();

  await page.getByRole("complementary", { name: "Task editor" }).getByRole("button", { name: "Close" }).click();
  await page.waitForURL((url) => !url.searchParams.has("task"));
  assert.equal(path(page), "/lists/abc?view=board");
});

test("unknown paths redirect; coming-soon features show their placeholder", { skip }, async () => {
  const { page } = browser;
  // The last location also goes to the service (400 ms after it changes), whose value wins at
  // the next start: let it arrive before leaving.
  const pushed = page.waitForResponse(
    (response) =>
      response.request().method() === "PUT" &&
      decodeURIComponent(response.url()).includes("tasklist:last-location") &&
      response.request().postData()?.includes("/calendar"),
  );
  await open(page, "/calendar");
  await frame(page).waitFor();
  await pushed;
  await open(page, "/no/such/place");
  await page.waitForURL(/\/calendar$/);

  await open(page, "/quotes");
  await page.getByRole("heading", { name: "Quotes" }).waitFor();
  assert.ok(await page.getByText("Coming Soon").isVisible());
  assert.ok(
    await page
      .getByText("This feature is being polished and will be available soon. Thanks for your patience!")
      .isVisible(),
  );
});

test("the calendar connection result shows once and ends on the calendar", { skip }, async () => {
  const { page } = browser;
  await open(page, "/?calendar=connected");
  await page.getByText("Calendar connected — syncing your events now.").waitFor();
  await page.waitForURL(/\/calendar$/);
  assert.equal(new URL(page.url()).search, "");

  await open(page, "/dashboard?calendar=error&reason=access_denied");
  await page.getByText("Access was declined. No calendar was connected.").waitFor();
  assert.equal(path(page), "/dashboard");
});

test("the narrow layout: tab bar, drawer from More, closed by navigating", { skip }, async () => {
  const { page } = browser;
  await page.setViewportSize({ width: 720, height: 832 });
  try {
    await open(page, "/calendar");
    const tabs = page.getByRole("navigation", { name: "Tabs" });
    await tabs.waitFor();
    assert.ok(await page.getByRole("button", { name: "Open menu" }).isVisible());
    assert.equal(await page.getByRole("button", { name: "Add task" }).count(), 1);

    await tabs.getByRole("button", { name: "More — open navigation" }).click();
    const drawer = frame(page);
    await drawer.getByRole("link", { name: /^Today/ }).click();
    await page.waitForURL(/\/filter\/today$/);
    await page.waitForFunction(() => !document.querySelector(".frame[data-drawer-open]"));
    await saveScreenshot(page, "frame-browser-narrow");
  } finally {
    await page.setViewportSize({ width: 1280, height: 832 });
  }
});

test("boots that never finish: one reload, two cache-busted reloads, then the splash stays", { skip }, async () => {
  const page = await browser.context.newPage();
  try {
    const index = await (await fetch(`${service.origin}/`)).text();
    const main = /<script type="module"[^>]*src="([^"]+)"/.exec(index)?.[1];
    assert.ok(main, "index.html loads a main module");
    const loads = [];
    page.on("load", () => loads.push(new URL(page.url())));
    // The interface's main module never arrives.
    await page.route(`**${main}`, (route) => route.abort());
    await open(page, "/notes?x=1");
    // Attempts are at least 5 s apart and the fallback trigger waits 15 s after each load.
    await page.waitForFunction(() => sessionStorage.getItem("boot-recover-n") === "3", null, {
      timeout: 60_000,
      polling: 250,
    });
    await page.waitForTimeout(16_000);
    assert.equal(loads.length, 4, loads.map(String).join("\n"));
    assert.equal(loads[1].searchParams.has("__fresh"), false);
    assert.ok(loads[2].searchParams.has("__fresh") && loads[3].searchParams.has("__fresh"));
    assert.equal(loads[3].searchParams.getAll("__fresh").length, 1);
    assert.equal(loads[3].searchParams.get("x"), "1");
    assert.ok(await page.locator("#boot-splash").isVisible(), "the splash remains");
    await saveScreenshot(page, "frame-browser-boot-splash");

    // A later successful boot clears the counters and the cache-busting parameter.
    await page.unroute(`**${main}`);
    await page.reload();
    await frame(page).waitFor();
    assert.equal(await page.evaluate(() => sessionStorage.getItem("boot-recover-n")), null);
    assert.equal(new URL(page.url()).searchParams.has("__fresh"), false);
  } finally {
    await page.close();
  }
});

test("a view whose module is gone reloads once, then shows the error card", { skip }, async () => {
  const page = await browser.context.newPage();
  try {
    const loads = [];
    page.on("load", () => loads.push(page.url()));
    // As after an update: the notes view's module of the running build no longer exists.
    await page.route("**/assets/NotesPage-*.js", (route) =>
      route.fulfill({ status: 404, contentType: "text/plain", body: "gone" }),
    );
    await open(page, "/notes");
    await page.getByRole("heading", { name: "Something went wrong" }).waitFor({ timeout: 20_000 });
    await page.waitForTimeout(500);
    assert.ok(
      await page.getByText("The app hit an unexpected error. Reloading usually clears it.").isVisible(),
    );
    assert.equal(loads.length, 2, `one reload: ${loads.join(", ")}`);
    assert.ok(await page.evaluate(() => Number(sessionStorage.getItem("chunk-reload-at")) > 0));

    await page.unroute("**/assets/NotesPage-*.js");
    await page.getByRole("button", { name: "Reload" }).click();
    await frame(page).waitFor();
    assert.equal(await page.getByRole("heading", { name: "Something went wrong" }).count(), 0);
  } finally {
    await page.close();
  }
});

test("the sync-status pill says when the device is offline", { skip }, async () => {
  const { page } = browser;
  await open(page, "/calendar");
  await frame(page).waitFor();
  const pill = page.locator(".sync-status");
  assert.equal(await pill.count(), 0, "nothing while online with nothing pending");
  await browser.context.setOffline(true);
  try {
    await pill.getByText("Offline", { exact: true }).waitFor();
    assert.equal(
      await pill.getAttribute("title"),
      "You’re offline. Changes are saved on this device and will sync automatically when you reconnect.",
    );
  } finally {
    await browser.context.setOffline(false);
  }
  await pill.waitFor({ state: "detached" });
});
