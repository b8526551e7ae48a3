// The dashboard, the daily rituals, organize and what's new in Chromium against the real service:
// after sign-in the dashboard shows, and with tasks due yesterday, today and tomorrow its figures
// equal the Today and Overdue pages (the task due tomorrow is on Upcoming) in a zone far east and
// one far west of UTC; dragging an overdue task onto Today moves it, its section's count following
// before the service answers; "Plan my day" on an account with 30 open tasks commits a plan that a
// reload finds on the service, and the shutdown note is kept and shows in Notes; ten loose tasks
// labelled alike get a "group" suggestion that files them into a new list; what's new counts the
// new entries, and the seen marker reaches the service. Pictures of the dashboard with its charts,
// light and dark.
//
// TUVO_E2E_WEB may name another folder with the built interface (default client/dist).
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { resolve } from "node:path";
import { launchChromium, saveScreenshot, settled } from "../lib/chromium.mjs";
import { CLIENT_DIST, SERVER_BINARY, registerUser, startService } from "../lib/service.mjs";
import { PASSWORD, api, eventually, signUp, uniqueEmail } from "./list-steps.mjs";
import { flatTitles, localInstant, openFilter } from "./filters-steps.mjs";

const WEB = resolve(process.env.TUVO_E2E_WEB || CLIENT_DIST);
const skip =
  existsSync(SERVER_BINARY) && existsSync(`${WEB}/index.html`)
    ? false
    : "the service or the interface is not built";

// +14:00 and -11:00: at any moment at least one of them is on another date than UTC.
const EAST = "Pacific/Kiritimati";
const WEST = "Pacific/Pago_Pago";

let service;

before(async () => {
  if (skip) return;
  service = await startService({ web: WEB });
});

after(async () => {
  await service?.stop();
});

/** A fixed zone where it is now early morning (06:xx), so a working day lies ahead. */
function morningZone() {
  const hour = new Date().getUTCHours();
  let east = (((6 - hour) % 24) + 24) % 24;
  if (east > 14) east -= 24;
  // Etc/GMT names count the other way round: Etc/GMT-5 is five hours east of UTC.
  return east === 0 ? "Etc/GMT" : `Etc/GMT${east > 0 ? "-" : "+"}${Math.abs(east)}`;
}

/** A browser in the zone with a new user signed in, on a plain page of the service's origin. */
async function signedIn(timezoneId, name, options = {}) {
  const { cookie } = await registerUser(service.origin, uniqueEmail(name), PASSWORD);
  const browser = await launchChromium({ timezoneId, ...options });
  const [cookieName, value] = cookie.split("=");
  await browser.context.addCookies([{ name: cookieName, value, url: service.origin }]);
  await browser.page.goto(`${service.origin}/version.json`);
  const [inbox] = await api(browser.page, "GET", "/lists/tree");
  return { ...browser, inbox };
}

async function openDashboard(page) {
  await page.goto(`${service.origin}/dashboard`);
  await page.getByRole("heading", { name: "Dashboard", level: 1 }).waitFor();
  await section(page, "Today").waitFor();
}

const section = (page, name) =>
  page.locator(".frame-view:not([hidden])").getByRole("region", { name, exact: true });
const figure = (page, label) =>
  page.locator(`.frame-view:not([hidden]) [data-stat="${label}"] .db-stat__value`);
const sectionTitles = (page, name) =>
  section(page, name).locator(".fl-row .lv-title__text").allTextContents();
const sectionCount = (page, name) => section(page, name).locator(".db-widget__count").innerText();

async function failed(browser, name, run) {
  try {
    await run();
  } catch (error) {
    await saveScreenshot(browser.page, `dashboard-failed-${name}`).catch(() => {});
    throw error;
  } finally {
    await browser.close();
  }
}

for (const zone of [EAST, WEST]) {
  test(`after sign-in the dashboard shows, its figures as the filter pages have them [${zone}]`, { skip }, async () => {
    const browser = await launchChromium({ timezoneId: zone });
    await failed(browser, `figures-${zone.split("/")[1].toLowerCase()}`, async () => {
      const { page } = browser;
      await signUp(page, service.origin, uniqueEmail("dashboard-days"));
      await page.getByRole("heading", { name: "Dashboard", level: 1 }).waitFor();
      await section(page, "Today").getByText("Nothing due today 🎉 — drag an overdue task here.").waitFor();
      assert.equal(await page.locator(".ui-spinner").count(), 0, "no spinner left");

      const [inbox] = await api(page, "GET", "/lists/tree");
      for (const [title, days, hour, minute, extra] of [
        ["Late yesterday", -1, 23, 30, {}],
        ["Early today", 0, 0, 30, {}],
        ["Late today", 0, 23, 30, {}],
        ["Early tomorrow", 1, 0, 30, {}],
        ["Flagged later", 3, 9, 0, { isNextAction: true }],
      ]) {
        await api(page, "POST", "/tasks", {
          title,
          listId: inbox.id,
          dueAt: await localInstant(page, days, hour, minute),
          ...extra,
        });
      }
      // The same person on a second device (the first one's copy is not refreshed by changes made
      // behind its back): the dashboard it reads first.
      const second = await launchChromium({ timezoneId: zone });
      try {
        await second.context.addCookies(await browser.context.cookies(service.origin));
        await figuresMatchTheFilterPages(second.page);
      } finally {
        await second.close();
      }
    });
  });
}

/** The dashboard read first on this device, against the filter pages. */
async function figuresMatchTheFilterPages(page) {
  await openDashboard(page);
  await eventually(async () => (await figure(page, "Today").innerText()) === "2", {
    what: "the dashboard's Today figure",
  });
  const figures = {
    today: Number(await figure(page, "Today").innerText()),
    overdue: Number(await figure(page, "Overdue").innerText()),
    next: Number(await figure(page, "Next actions").innerText()),
    open: Number(await figure(page, "Open").innerText()),
  };
  assert.deepEqual(figures, { today: 2, overdue: 1, next: 1, open: 5 });
  assert.deepEqual((await sectionTitles(page, "Today")).sort(), ["Early today", "Late today"]);
  assert.deepEqual(await sectionTitles(page, "Overdue"), ["Late yesterday"]);
  // The sidebar reads the same record.
  const nav = page.getByRole("navigation", { name: "Main" });
  await nav.getByRole("link", { name: /^Today/ }).getByText("2", { exact: true }).waitFor();

  await openFilter(page, service.origin, "today", "Today");
  assert.equal((await flatTitles(page)).length, figures.today);
  await openFilter(page, service.origin, "overdue", "Overdue");
  assert.equal((await flatTitles(page)).length, figures.overdue);
  await openFilter(page, service.origin, "next", "Flagged");
  assert.equal((await flatTitles(page)).length, figures.next);
  await openFilter(page, service.origin, "upcoming", "Upcoming");
  assert.deepEqual((await flatTitles(page)).sort(), ["Early tomorrow", "Flagged later"]);
}

test("dragging an overdue task onto Today moves it, the section count following at once", { skip }, async () => {
  const browser = await signedIn(WEST, "dashboard-drag");
  await failed(browser, "drag", async () => {
    const { page, inbox } = browser;
    const due = await localInstant(page, -3, 15, 30);
    const late = await api(page, "POST", "/tasks", { title: "Pay rent", listId: inbox.id, dueAt: due });
    await api(page, "POST", "/tasks", {
      title: "Write report",
      listId: inbox.id,
      dueAt: await localInstant(page, 0, 17, 0),
    });
    await openDashboard(page);
    await section(page, "Overdue").getByText("Pay rent").waitFor();
    assert.equal(await sectionCount(page, "Today"), "1");
    assert.equal(await figure(page, "Today").innerText(), "1");

    // The PATCH is held until the page has shown the move.
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route(`**/api/tasks/${late.id}`, async (route) => {
      if (route.request().method() === "PATCH") await held;
      await route.continue();
    });
    const grip = section(page, "Overdue").getByRole("button", { name: "Drag Pay rent to reschedule" });
    await section(page, "Overdue").locator(".fl-row", { hasText: "Pay rent" }).hover();
    const from = await grip.boundingBox();
    const to = await section(page, "Today").locator(".db-widget__body").boundingBox();
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2 + 8, from.y + from.height / 2 + 8, { steps: 2 });
    await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 12 });
    await page.mouse.up();

    await section(page, "Today").getByText("Pay rent").waitFor();
    assert.equal(await sectionCount(page, "Today"), "2", "the count follows before the service answers");
    assert.equal(await sectionCount(page, "Overdue"), "0");
    release();

    await eventually(async () => (await figure(page, "Today").innerText()) === "2", {
      what: "the Today figure after the refetch",
    });
    const moved = await api(page, "GET", `/tasks/${late.id}`);
    const [was, now] = await page.evaluate(
      ([a, b]) => [new Date(a), new Date(b)].map((d) => [d.getHours(), d.getMinutes(), d.toDateString()]),
      [due, moved.dueAt],
    );
    assert.deepEqual(now.slice(0, 2), was.slice(0, 2), "the time of day is kept");
    assert.equal(now[2], await page.evaluate(() => new Date().toDateString()));
  });
});

test("Plan my day commits a plan for 30 open tasks, and the shutdown note is kept in Notes", { skip }, async () => {
  const browser = await signedIn(morningZone(), "dashboard-plan");
  await failed(browser, "plan", async () => {
    const { page, inbox } = browser;
    for (let i = 0; i < 30; i++) {
      const kind = i % 6;
      await api(page, "POST", "/tasks", {
        title: `Task ${String(i + 1).padStart(2, "0")}`,
        listId: inbox.id,
        effort: 20 + (i % 3) * 10,
        ...(kind === 0 ? { dueAt: await localInstant(page, -1, 17, 0) } : {}),
        ...(kind === 1 ? { dueAt: await localInstant(page, 0, 23, 59) } : {}),
        ...(kind === 2 ? { isNextAction: true } : {}),
      });
    }
    await page.goto(`${service.origin}/calendar`);
    await page.getByRole("heading", { name: "Calendar", level: 1 }).waitFor();
    await page.getByRole("button", { name: "Plan day", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Plan my day" });
    await dialog.getByText(/^Proposed plan · \d+ placed/).waitFor();
    const heading = await dialog.getByText(/^Proposed plan · \d+ placed/).innerText();
    const placed = Number(/· (\d+) placed/.exec(heading)[1]);
    assert.ok(placed >= 5, `a plan of several blocks (${heading})`);
    await dialog.getByRole("region", { name: "Overdue" }).getByText("Overdue · 5").waitFor();
    await dialog.getByRole("region", { name: "Due today" }).getByText("Due today · 5").waitFor();
    assert.equal(
      (await api(page, "GET", "/tasks")).filter((t) => t.startAt).length,
      0,
      "nothing is scheduled before the commit",
    );

    await dialog.getByRole("button", { name: `Commit plan (${placed})` }).click();
    await page.getByText(`Plan committed — ${placed} tasks scheduled.`).waitFor();
    await dialog.getByText("scheduled", { exact: true }).first().waitFor();
    await dialog.getByRole("button", { name: "Close" }).click();

    await page.reload();
    await page.getByRole("heading", { name: "Calendar", level: 1 }).waitFor();
    const scheduled = (await api(page, "GET", "/tasks")).filter((t) => t.startAt);
    assert.equal(scheduled.length, placed, "the plan is on the service");
    // Opened again, the committed blocks show as scheduled (what is left may be proposed).
    await page.getByRole("button", { name: "Plan day", exact: true }).click();
    await dialog.getByText(/^Proposed plan · \d+ placed/).waitFor();
    await eventually(
      async () => (await dialog.getByText("scheduled", { exact: true }).count()) === placed,
      { what: "the committed blocks marked scheduled" },
    );
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });

    // The evening: a journal line and a hand-off, kept in a note.
    await page.getByRole("button", { name: "Shutdown", exact: true }).click();
    const shutdown = page.getByRole("dialog", { name: "Shutdown & review" });
    await shutdown.getByText("done today").waitFor();
    await shutdown.getByPlaceholder("A win, a blocker, a thought…").fill("Planned the whole day");
    await shutdown.getByLabel("Hand-off for tomorrow (optional)").fill("Start with Task 01");
    await shutdown.getByRole("button", { name: "Save & close out" }).click();
    await page.getByText("Day closed out — journal saved.").waitFor();
    await shutdown.waitFor({ state: "detached" });

    const notes = await api(page, "GET", "/notes");
    const note = notes.find((n) => n.title.startsWith("Shutdown · "));
    assert.ok(note, "the note is in the vault");
    assert.equal(note.folder, "Journal");
    await page.goto(`${service.origin}/notes`);
    await page.getByText(note.title).first().waitFor();
    const full = await api(page, "GET", `/notes/${note.id}`);
    assert.match(full.content, /\*\*Journal:\*\* Planned the whole day/);
    assert.match(full.content, /Start with Task 01/);

    await page.goto(`${service.origin}/calendar`);
    await page.getByRole("button", { name: "Plan day", exact: true }).click();
    await dialog.getByText("From last shutdown:").waitFor();
    assert.match(await dialog.locator(".rt-handoff").innerText(), /Start with Task 01/);
  });
});

test("ten loose tasks labelled alike get a group suggestion that files them into a new list", { skip }, async () => {
  const browser = await signedIn(EAST, "dashboard-organize");
  await failed(browser, "organize", async () => {
    const { page } = browser;
    const ids = [];
    for (let i = 0; i < 10; i++) {
      const task = await api(page, "POST", "/tasks", {
        title: `Plant row ${i + 1}`,
        contextTags: ["garden"],
      });
      assert.equal(task.listId, null, "in no list");
      ids.push(task.id);
    }
    await page.goto(`${service.origin}/organize`);
    await page.getByRole("heading", { name: "Organize", level: 1 }).waitFor();
    const card = page.getByRole("listitem", { name: "Group 10 loose tasks into a new list “Garden”" });
    await card.waitFor();
    await card.getByText("+5 more").waitFor();
    await card.getByRole("button", { name: 'Create "Garden"' }).click();
    await page.getByText('Filed 10 tasks into "Garden"').waitFor();
    await card.waitFor({ state: "detached" });

    const garden = (await api(page, "GET", "/lists/tree")).find((l) => l.name === "Garden");
    assert.ok(garden, "the list was made");
    for (const id of ids) assert.equal((await api(page, "GET", `/tasks/${id}`)).listId, garden.id);
    await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Garden" }).waitFor();
    await page.getByText("Nothing to tidy up — your tasks are already well organised. ✨").waitFor();
  });
});

test("what's new counts the entries not seen, and the seen marker reaches the service", { skip }, async () => {
  const browser = await signedIn(EAST, "dashboard-whats-new");
  await failed(browser, "whats-new", async () => {
    const { page } = browser;
    await openDashboard(page);
    await page.getByRole("button", { name: "What's new — 7 new" }).click();
    const panel = page.getByRole("dialog", { name: "What's new" });
    await panel.getByRole("heading", { name: "Nested note folders" }).waitFor();
    await page.getByRole("button", { name: "What's new", exact: true }).waitFor({ state: "attached" });
    await page.keyboard.press("Escape");
    await panel.waitFor({ state: "detached" });
    await eventually(
      async () =>
        (await api(page, "GET", "/preferences")).tl_whats_new_seen?.seenId ===
        "2026-07-nested-note-folders",
      { what: "the seen marker on the service" },
    );
    // A new device of the same person starts caught up.
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await page.getByRole("heading", { name: "Dashboard", level: 1 }).waitFor();
    await page.getByRole("button", { name: "What's new", exact: true }).waitFor();
  });
});

test("the dashboard's charts, light and dark", { skip }, async () => {
  const browser = await signedIn(WEST, "dashboard-charts", { viewport: { width: 1360, height: 1240 } });
  await failed(browser, "charts", async () => {
    const { page, inbox } = browser;
    const work = await api(page, "POST", "/lists", { name: "Work" });
    // Completions spread over the last days: 3 today, 1 yesterday, 4 two days ago, 2 a week ago.
    const done = [[0, 3], [-1, 1], [-2, 4], [-7, 2]];
    for (const [days, n] of done) {
      for (let i = 0; i < n; i++) {
        await api(page, "POST", "/tasks", {
          title: `Done ${days} ${i}`,
          listId: work.id,
          completedAt: await localInstant(page, days, 10, i),
        });
      }
    }
    for (let i = 0; i < 4; i++) await api(page, "POST", "/tasks", { title: `Open ${i}`, listId: work.id });
    await api(page, "POST", "/tasks", {
      title: "Call the plumber",
      listId: inbox.id,
      dueAt: await localInstant(page, 0, 16, 0),
    });
    await api(page, "POST", "/tasks", {
      title: "Renew passport",
      listId: inbox.id,
      dueAt: await localInstant(page, -2, 9, 0),
    });
    await page.goto(`${service.origin}/version.json`);
    await page.evaluate(() =>
      localStorage.setItem("tasklist:settings", JSON.stringify({ onboardingDismissed: true })),
    );
    await openDashboard(page);

    const trend = section(page, "Completion").getByRole("figure", { name: "Completions per day" });
    await trend.locator(".recharts-bar-rectangle").first().waitFor();
    const dates = await page.evaluate(() =>
      [0, -1, -2, -7].map((d) => {
        const at = new Date();
        at.setDate(at.getDate() + d);
        return `${at.getFullYear()}-${String(at.getMonth() + 1).padStart(2, "0")}-${String(at.getDate()).padStart(2, "0")}`;
      }),
    );
    const summary = await trend.locator("figcaption").textContent();
    for (const [i, [, n]] of done.entries()) assert.match(summary, new RegExp(`${dates[i]}: ${n}(,|$)`));
    assert.equal(await trend.locator(".recharts-xAxis .recharts-cartesian-axis-tick").count(), 14);
    const progress = section(page, "Work by list").getByRole("figure", { name: "Progress per list" });
    // What is drawn: each list's name and its done/total.
    await progress.locator("svg").getByText("10/14", { exact: true }).waitFor();
    await progress.locator("svg").getByText("0/2", { exact: true }).waitFor();
    await progress.getByRole("link", { name: "Work" }).waitFor();
    await progress.getByRole("link", { name: "Inbox" }).waitFor();
    assert.equal(await figure(page, "Today").innerText(), "1");
    const momentum = page.getByRole("region", { name: "Momentum" });
    assert.match(await momentum.innerText(), /3\s*Completed today/);
    assert.match(await momentum.innerText(), /3\s*Day streak/);

    // The bars take the theme's colour for work done: light, then dark.
    const barFill = () => trend.locator(".recharts-bar-rectangle path").last().getAttribute("fill");
    const success = () =>
      page.evaluate(() =>
        getComputedStyle(document.documentElement).getPropertyValue("--color-success").trim(),
      );
    await page.emulateMedia({ colorScheme: "light" });
    assert.equal(await barFill(), await success());
    const light = await barFill();
    await settled(page);
    await saveScreenshot(page, "dashboard-light");

    await page.emulateMedia({ colorScheme: "dark" });
    await page.waitForFunction(() => document.documentElement.dataset.theme === "dark");
    const dark = await success();
    assert.notEqual(dark, light);
    await eventually(async () => (await barFill()) === dark, { what: "the charts in dark colours" });
    await settled(page);
    await saveScreenshot(page, "dashboard-dark");
    await page.emulateMedia({ colorScheme: "light" });
  });
});
