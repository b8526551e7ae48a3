// The smart filters in Chromium against the real service: tasks due yesterday, today and
// tomorrow land in Overdue, Today and Upcoming in a zone far east and one far west of UTC (at any
// moment at least one of them is on another calendar day than UTC); adding on Upcoming files a
// task due tomorrow at 12:00 that shows at once, also offline; Waiting for gives "@waiting"; a
// manual order on Today is sent once and survives a reload. Screenshots of Today, wide and narrow.
//
// TUVO_E2E_WEB may name another folder with the built interface (default client/dist).
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { resolve } from "node:path";
import { launchChromium, saveScreenshot, settled } from "../lib/chromium.mjs";
import {
  CLIENT_DIST,
  SERVER_BINARY,
  registerUser,
  startService,
} from "../lib/service.mjs";
import { PASSWORD, api, eventually, uniqueEmail } from "./list-steps.mjs";
import {
  createTask,
  dragRow,
  flatRow,
  flatTitles,
  localInstant,
  openFilter,
  serviceFilter,
} from "./filters-steps.mjs";

const WEB = resolve(process.env.TUVO_E2E_WEB || CLIENT_DIST);
const available = () =>
  existsSync(SERVER_BINARY) && existsSync(`${WEB}/index.html`);
const skip = available() ? false : "the service or the interface is not built";

// +14:00 and -11:00: Kiritimati is on another date than UTC from 10:00 UTC, Pago Pago until 11:00.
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

/**
 * A browser in the zone with a new user signed in, on a plain page of the service's origin (so
 * the journey can set up data before the interface first reads it); answers
 * { browser, page, inbox }.
 */
async function signedIn(timezoneId, name) {
  const { cookie } = await registerUser(
    service.origin,
    uniqueEmail(name),
    PASSWORD,
  );
  const browser = await launchChromium({ timezoneId });
  const [cookieName, value] = cookie.split("=");
  await browser.context.addCookies([
    { name: cookieName, value, url: service.origin },
  ]);
  const { page } = browser;
  await page.goto(`${service.origin}/version.json`);
  const [inbox] = await api(page, "GET", "/lists/tree");
  return { browser, page, inbox };
}

for (const zone of [EAST, WEST]) {
  test(
    `yesterday, today and tomorrow land in Overdue, Today and Upcoming [${zone}]`,
    { skip },
    async () => {
      const { browser, page, inbox } = await signedIn(zone, "filters-days");
      try {
        const zoneSeen = await page.evaluate(
          () => Intl.DateTimeFormat().resolvedOptions().timeZone,
        );
        assert.equal(zoneSeen, zone);
        // Close to the ends of each local day, where a UTC day would put them elsewhere.
        const due = [
          ["Late yesterday", -1, 23, 30],
          ["Early today", 0, 0, 30],
          ["Late today", 0, 23, 30],
          ["Early tomorrow", 1, 0, 30],
          ["Next week", 7, 9, 0],
        ];
        for (const [title, days, hour, minute] of due) {
          await createTask(page, {
            title,
            listId: inbox.id,
            dueAt: await localInstant(page, days, hour, minute),
          });
        }
        await createTask(page, { title: "Someday", listId: inbox.id });

        await openFilter(page, service.origin, "today", "Today");
        assert.deepEqual((await flatTitles(page)).sort(), [
          "Early today",
          "Late today",
        ]);
        assert.ok(await page.getByText("2 tasks").isVisible());

        await openFilter(page, service.origin, "overdue", "Overdue");
        assert.deepEqual(await flatTitles(page), ["Late yesterday"]);
        assert.equal(
          await flatRow(page, "Late yesterday")
            .locator(".tuvo-due--overdue")
            .count(),
          1,
        );

        await openFilter(page, service.origin, "upcoming", "Upcoming");
        assert.deepEqual((await flatTitles(page)).sort(), [
          "Early tomorrow",
          "Next week",
        ]);
        assert.equal(
          await flatRow(page, "Early tomorrow")
            .locator(".tuvo-due")
            .innerText(),
          "Tomorrow",
        );
      } finally {
        await browser.close();
      }
    },
  );
}

test(
  "adding on Upcoming files a task due tomorrow at 12:00, shown at once, also offline",
  { skip },
  async () => {
    const { browser, page, inbox } = await signedIn(WEST, "filters-upcoming");
    try {
      await openFilter(page, service.origin, "upcoming", "Upcoming");
      await page.getByText("Nothing coming up").waitFor();
      const box = page.getByRole("textbox", {
        name: "Add a task to Upcoming…",
      });
      await box.fill("Pay rent");
      await box.press("Enter");
      await flatRow(page, "Pay rent").waitFor();
      const noon = await localInstant(page, 1, 12);
      await eventually(
        async () => {
          const open = await serviceFilter(page, "upcoming");
          return (
            open.length === 1 &&
            open[0].title === "Pay rent" &&
            Date.parse(open[0].dueAt) === Date.parse(noon) &&
            open[0].listId === inbox.id
          );
        },
        { what: "the created task on the service" },
      );

      // Offline: the row shows at once, the change waits in the outbox, and reaches the service
      // when the connection returns.
      await browser.context.setOffline(true);
      await box.fill("Water plants");
      await box.press("Enter");
      await flatRow(page, "Water plants").waitFor();
      await page.getByText("Offline · 1 pending").waitFor();
      assert.deepEqual((await flatTitles(page)).sort(), [
        "Pay rent",
        "Water plants",
      ]);
      await browser.context.setOffline(false);
      await eventually(
        async () => {
          const open = await serviceFilter(page, "upcoming");
          const plants = open.find((t) => t.title === "Water plants");
          return !!plants && Date.parse(plants.dueAt) === Date.parse(noon);
        },
        { what: "the offline task on the service" },
      );
      await page
        .getByText("Offline · 1 pending")
        .waitFor({ state: "detached" });
      assert.deepEqual((await flatTitles(page)).sort(), [
        "Pay rent",
        "Water plants",
      ]);
    } finally {
      await browser.close();
    }
  },
);

test('Waiting for gives the task the label "@waiting"', { skip }, async () => {
  const { browser, page } = await signedIn(EAST, "filters-waiting");
  try {
    await openFilter(page, service.origin, "waiting", "Waiting for");
    const box = page.getByRole("textbox", {
      name: "Add a task to Waiting for…",
    });
    await box.fill("Hear back from the plumber");
    await box.press("Enter");
    const created = flatRow(page, "Hear back from the plumber");
    await created
      .locator(".tuvo-label-pill", { hasText: "@waiting" })
      .waitFor();
    await eventually(
      async () => {
        const waiting = await serviceFilter(page, "waiting");
        return (
          waiting.length === 1 && waiting[0].contextTags.includes("@waiting")
        );
      },
      { what: "the waiting task on the service" },
    );
    // Overdue and Completed take no new tasks.
    await openFilter(page, service.origin, "overdue", "Overdue");
    assert.equal(
      await page.getByRole("textbox", { name: /^Add a task to/ }).count(),
      0,
    );
  } finally {
    await browser.close();
  }
});

test(
  "a manual order on Today is sent once and survives a reload",
  { skip },
  async () => {
    const { browser, page, inbox } = await signedIn(EAST, "filters-order");
    try {
      for (const [title, hour] of [
        ["Alpha", 9],
        ["Bravo", 10],
        ["Charlie", 11],
      ]) {
        await createTask(page, {
          title,
          listId: inbox.id,
          dueAt: await localInstant(page, 0, hour),
        });
      }
      await openFilter(page, service.origin, "today", "Today");
      assert.deepEqual(await flatTitles(page), ["Alpha", "Bravo", "Charlie"]);
      // Today's rows show no due badge.
      assert.equal(await page.locator(".fl-row .tuvo-due").count(), 0);

      const reorders = [];
      page.on("request", (request) => {
        if (
          request.method() === "POST" &&
          new URL(request.url()).pathname === "/api/tasks/reorder"
        ) {
          reorders.push(request.postDataJSON());
        }
      });
      await dragRow(page, "Charlie", "Alpha");
      await eventually(
        async () => (await flatTitles(page)).join() === "Charlie,Alpha,Bravo",
        {
          what: "the new order on screen",
        },
      );
      await eventually(async () => reorders.length === 1, {
        what: "one reorder request",
      });
      const onService = await serviceFilter(page, "today");
      assert.deepEqual(
        reorders[0].ids.map((id) => onService.find((t) => t.id === id)?.title),
        ["Charlie", "Alpha", "Bravo"],
      );

      await page.reload();
      await flatRow(page, "Charlie").waitFor();
      assert.deepEqual(await flatTitles(page), ["Charlie", "Alpha", "Bravo"]);
      assert.equal(reorders.length, 1);

      // From the keyboard: Space picks the row up, an arrow moves it, Space drops it.
      const alpha = onService.find((t) => t.title === "Alpha").id;
      await page.getByRole("button", { name: "Drag Bravo to reorder" }).focus();
      await page.keyboard.press("Space");
      await page.locator(".fl-preview").waitFor();
      // The drag starts listening for keys a moment after it begins; on a busy machine a press
      // sent at once can be lost.
      await page.waitForTimeout(250);
      await page.keyboard.press("ArrowUp");
      // The drag's live announcement names the row it is over.
      await page.waitForFunction(
        (id) => document.body.textContent.includes(`was moved over droppable area ${id}`),
        alpha,
      );
      await page.keyboard.press("Space");
      await eventually(
        async () => (await flatTitles(page)).join() === "Charlie,Bravo,Alpha",
        {
          what: "the keyboard order on screen",
        },
      );
      await eventually(async () => reorders.length === 2, {
        what: "a second reorder request",
      });
      await page.reload();
      await flatRow(page, "Alpha").waitFor();
      assert.deepEqual(await flatTitles(page), ["Charlie", "Bravo", "Alpha"]);

      // In another sort there is nothing to drag.
      await page.getByRole("button", { name: "Sort tasks" }).click();
      await page
        .getByRole("menuitemcheckbox", { name: "Last modified (newest)" })
        .click();
      await page.waitForURL(/sort=modified-desc/);
      // The handles go once the list has drawn in the new order.
      await page
        .getByRole("button", { name: /^Drag .* to reorder$/ })
        .first()
        .waitFor({ state: "detached" });
      await page.getByRole("button", { name: "Sort tasks" }).click();
      await page
        .getByRole("menuitemcheckbox", { name: "Manual order" })
        .click();
      await page.waitForURL((url) => !url.searchParams.has("sort"));
    } finally {
      await browser.close();
    }
  },
);

test("screenshots of Today, wide and narrow", { skip }, async () => {
  const { browser, page, inbox } = await signedIn(EAST, "filters-shots");
  try {
    const work = await api(page, "POST", "/lists", {
      name: "Work",
      color: "#6366f1",
    });
    const home = await api(page, "POST", "/lists", {
      name: "Home",
      color: "#10b981",
    });
    const today = (hour, minute = 0) => localInstant(page, 0, hour, minute);
    const plan = await createTask(page, {
      title: "Plan the quarterly review",
      listId: work.id,
      dueAt: await today(9),
      priority: 3,
      effort: 90,
    });
    for (const title of ["Collect numbers from finance", "Draft the agenda"]) {
      await api(page, "POST", `/tasks/${plan.id}/subtasks`, { title });
    }
    await createTask(page, {
      title: "Reply to Maya about the offsite",
      listId: work.id,
      dueAt: await today(11),
      contextTags: ["@email"],
    });
    await createTask(page, {
      title: "Pick up dry cleaning",
      listId: home.id,
      dueAt: await today(17, 30),
      priority: 1,
    });
    await createTask(page, {
      title: "Book dentist appointment",
      listId: home.id,
      dueAt: await today(12),
      contextTags: ["@phone"],
    });
    await createTask(page, {
      title: "Review pull request #482",
      listId: work.id,
      dueAt: await today(14),
      isNextAction: true,
      priority: 2,
    });
    await createTask(page, {
      title: "Water the plants",
      listId: inbox.id,
      dueAt: await today(18),
    });

    await openFilter(page, service.origin, "today", "Today");
    await page
      .getByRole("button", {
        name: "Expand subtasks of Plan the quarterly review",
      })
      .click();
    await page
      .getByRole("group", { name: "Subtasks" })
      .getByText("Draft the agenda")
      .waitFor();
    await page.mouse.move(640, 820);
    await page.locator("body").click({ position: { x: 640, y: 820 } });
    await settled(page);
    await saveScreenshot(page, "filters-today-wide");
    await page.emulateMedia({ colorScheme: "dark" });
    await page.locator('html[data-theme="dark"]').waitFor();
    await settled(page);
    await saveScreenshot(page, "filters-today-wide-dark");
    await page.emulateMedia({ colorScheme: "light" });

    await page.setViewportSize({ width: 420, height: 860 });
    await page.locator('.frame[data-layout="narrow"]').waitFor();
    await page.getByRole("button", { name: "Filters" }).waitFor();
    await settled(page);
    await saveScreenshot(page, "filters-today-narrow");
    await page.getByRole("button", { name: "Filters" }).click();
    await page.getByRole("dialog", { name: "Filters" }).waitFor();
    await settled(page);
    await saveScreenshot(page, "filters-today-narrow-filters");
    await page.keyboard.press("Escape");
    await page
      .getByRole("dialog", { name: "Filters" })
      .waitFor({ state: "detached" });

    await page.setViewportSize({ width: 1280, height: 832 });
    await page.locator('.frame[data-layout="wide"]').waitFor();
    await openFilter(page, service.origin, "overdue", "Overdue");
    await page.getByText("Nothing overdue").waitFor();
    await settled(page);
    await saveScreenshot(page, "filters-overdue-empty");
  } finally {
    await browser.close();
  }
});
