// The calendar in Chromium against the real service reading a published feed served on this
// machine: a weekly meeting with one cancelled and one moved occurrence, an all-day event and a
// call held in another time zone show where they belong in Month, Day and Week, before and
// after the daylight-saving change, and as busy time in the Agenda — in a zone east of UTC and
// one west of it. Then scheduling by hand: a backlog task dragged onto Tuesday 10:00 and
// stretched to 90 minutes, moved with the keyboard, and the same offline, synced on reconnect.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { launchChromium, saveScreenshot, settled } from "../lib/chromium.mjs";
import { startFeedServer } from "../lib/feed-server.mjs";
import { CLIENT_DIST, SERVER_BINARY, startService } from "../lib/service.mjs";
import { buildFeed, dateKey, seenIn } from "./calendar-feed.mjs";
import { block, call, center, dragTo, monthChip, scrollGridTo, showFace, signUpToCalendar } from "./calendar-steps.mjs";
import { cutOffService, eventually, uniqueEmail } from "./list-steps.mjs";

const skip =
  existsSync(SERVER_BINARY) && existsSync(`${CLIENT_DIST}/index.html`)
    ? false
    : "the service or the interface is not built";

const FEED = buildFeed();
const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];
const WEEKDAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];

let feed;
let service;

before(async () => {
  if (skip) return;
  feed = await startFeedServer(FEED.text);
  service = await startService({ args: ["--feeds-allow-loopback", "on"] });
});

after(async () => {
  await service?.stop();
  await feed?.stop();
});

/** "Open Wednesday, March 31" for the day `key` ("2027-03-31"). */
function openDayTitle(key) {
  const [y, m, d] = key.split("-").map(Number);
  const day = new Date(Date.UTC(y, m - 1, d));
  return `Open ${WEEKDAYS[day.getUTCDay()]}, ${MONTHS[m - 1]} ${d}`;
}

async function saveFeedInSettings(page, url) {
  await page.getByRole("button", { name: "Settings" }).click();
  await page.getByLabel(/Calendar feed URL/).fill(url);
  await page.getByRole("button", { name: "Save", exact: true }).click();
  await page.locator(".toast", { hasText: "Calendar settings saved." }).waitFor();
  await page.getByRole("region", { name: "Calendar settings" }).waitFor({ state: "detached" });
}

async function expectAgendaAroundTheFeed(page) {
  const now = new Date();
  const events = await call(
    page,
    "GET",
    `/calendar/events?from=${encodeURIComponent(now.toISOString())}&to=${encodeURIComponent(new Date(now.getTime() + 8 * 86_400_000).toISOString())}`,
  );
  const plan = await call(page, "POST", "/calendar/plan", {
    horizonDays: 7,
    includeWeekends: false,
    tzOffsetMinutes: await page.evaluate(() => -new Date().getTimezoneOffset()),
  });
  const timed = events.events.filter((e) => !e.allDay);
  const gaps = plan.gaps.map((g) => ({
    start: Date.parse(g.start),
    end: Date.parse(g.start) + g.durationMinutes * 60_000,
  }));
  for (const e of timed) {
    const [s, t] = [Date.parse(e.start), Date.parse(e.end)];
    for (const g of gaps) assert.ok(!(g.start < t && g.end > s), `a slot overlaps ${e.title} at ${e.start}`);
  }
  // Some meeting falls into the working days ahead: a slot ends where it begins.
  const starts = new Set(timed.map((e) => Date.parse(e.start)));
  assert.ok(plan.busyCount > 0 && gaps.some((g) => starts.has(g.end)), "the plan works around the feed");
  // The page shows that plan.
  await page.locator(".cal-slot").first().waitFor();
  const shown = await page.locator(".cal-slot__label").allTextContents();
  assert.deepEqual(
    shown.map((s) => s.split(" · ").slice(0, 2).join(" · ")),
    plan.gaps.map((g) => g.label),
  );
}

async function monthShowsTheFeed(page, zone) {
  await showFace(page, "Month");
  const label = `March ${FEED.year}`;
  for (let i = 0; i < 14 && (await page.locator(".cal-nav__label").textContent()) !== label; i += 1) {
    await page.getByRole("button", { name: "Next", exact: true }).click();
  }
  assert.equal(await page.locator(".cal-nav__label").textContent(), label);
  const inGrid = async (key) => (await page.locator(`.cal-mcell[data-day="${key}"]`).count()) > 0;

  const before = seenIn(FEED.teamSync[0], zone);
  await monthChip(page, before.key, "Team sync").locator(".cal-mchip__time", { hasText: before.clock }).waitFor();
  for (const gone of FEED.gone) {
    const at = seenIn(gone, zone);
    assert.equal(await monthChip(page, at.key, "Team sync").count(), 0, `no Team sync on ${at.key}`);
  }
  const moved = seenIn(FEED.moved, zone);
  await monthChip(page, moved.key, "Team sync (moved)").locator(".cal-mchip__time", { hasText: moved.clock }).waitFor();
  for (const callAt of FEED.nyCalls) {
    const at = seenIn(callAt, zone);
    if (!(await inGrid(at.key))) continue;
    const chip = monthChip(page, at.key, "New York call");
    await chip.waitFor();
    assert.equal(await chip.locator(".cal-mchip__time").textContent(), at.clock, `New York call on ${at.key}`);
  }
  await page.locator(".cal-mbar", { hasText: "Offsite" }).first().waitFor();
  await settled(page);
  await saveScreenshot(page, `calendar-month-${zone.replace("/", "-").toLowerCase()}`);
  return moved;
}

async function weekShowsTheFeed(page, zone, moved) {
  // The moved meeting's day opens the Day face.
  await page.getByTitle(openDayTitle(moved.key)).click();
  await page.locator(`.cal-col[data-day="${moved.key}"]`).waitFor();
  assert.equal(await page.locator(".cal-col").count(), 1);
  assert.equal(
    await block(page, moved.key, "Team sync (moved)").locator(".cal-block__time").textContent(),
    moved.clock,
  );

  await showFace(page, "Week");
  assert.equal(await page.locator(".cal-col").count(), 7);
  await block(page, moved.key, "Team sync (moved)").waitFor();
  const movedFrom = seenIn(FEED.gone[1], zone);
  assert.equal(await block(page, movedFrom.key, "Team sync").count(), 0);
  for (const callAt of FEED.nyCalls.slice(3)) {
    const at = seenIn(callAt, zone);
    assert.equal(await block(page, at.key, "New York call").locator(".cal-block__time").textContent(), at.clock);
  }
  // The all-day event covers exactly its Friday and Saturday.
  const bar = await page.locator(".cal-band__bar", { hasText: "Offsite" }).boundingBox();
  const friday = await page.locator(`.cal-col[data-day="${dateKey(FEED.offsite.first)}"]`).boundingBox();
  const saturday = await page.locator(`.cal-col[data-day="${dateKey(FEED.offsite.last)}"]`).boundingBox();
  assert.ok(Math.abs(bar.x - friday.x) < 4 && Math.abs(bar.x + bar.width - (saturday.x + saturday.width)) < 4, "the Offsite bar spans Friday and Saturday");
  await scrollGridTo(page, 8);
  await settled(page);
  await saveScreenshot(page, `calendar-week-${zone.replace("/", "-").toLowerCase()}`);

  // A week later, summer time: the meeting keeps its Berlin time.
  await page.getByRole("button", { name: "Next", exact: true }).click();
  const after = seenIn(FEED.teamSync[1], zone);
  assert.equal(await block(page, after.key, "Team sync").locator(".cal-block__time").textContent(), after.clock);
  // Two weeks back: the cancelled Tuesday is empty.
  await page.getByRole("button", { name: "Previous", exact: true }).click();
  await page.getByRole("button", { name: "Previous", exact: true }).click();
  const cancelled = seenIn(FEED.gone[0], zone);
  await block(page, seenIn(FEED.nyCalls[2], zone).key, "New York call").waitFor();
  assert.equal(await block(page, cancelled.key, "Team sync").count(), 0);
}

for (const zone of ["Europe/Berlin", "America/New_York"]) {
  test(`the published feed in ${zone}: Agenda, Month, Day and Week`, { skip }, async () => {
    const browser = await launchChromium({ timezoneId: zone });
    try {
      const { page } = browser;
      await signUpToCalendar(page, service.origin, uniqueEmail("calendar"));
      await saveFeedInSettings(page, feed.url);
      await expectAgendaAroundTheFeed(page);
      await settled(page);
      await saveScreenshot(page, `calendar-agenda-${zone.replace("/", "-").toLowerCase()}`);
      const moved = await monthShowsTheFeed(page, zone);
      await weekShowsTheFeed(page, zone, moved);
    } catch (error) {
      await saveScreenshot(browser.page, `calendar-failed-${zone.replace("/", "-").toLowerCase()}`).catch(() => {});
      throw error;
    } finally {
      await browser.close();
    }
  });
}

test("scheduling by hand: drag from the backlog, stretch, keys, and the same offline", { skip }, async () => {
  const browser = await launchChromium({ timezoneId: "Europe/Berlin" });
  const { page, context } = browser;
  try {
    await signUpToCalendar(page, service.origin, uniqueEmail("calendar-drag"));
    const [inbox] = await call(page, "GET", "/lists/tree");
    const report = await call(page, "POST", "/tasks", { title: "Write report", listId: inbox.id });
    const bank = await call(page, "POST", "/tasks", { title: "Call the bank", listId: inbox.id, effort: 30 });
    await showFace(page, "Week");
    const row = (title) => page.locator(".cal-backlog__row", { hasText: title });
    await row("Write report").waitFor();

    const days = await page.locator(".cal-col").evaluateAll((cols) => cols.map((c) => c.dataset.day));
    const localIso = (key, h, m) =>
      page.evaluate(([k, hh, mm]) => {
        const [y, mo, d] = k.split("-").map(Number);
        return new Date(y, mo - 1, d, hh, mm).toISOString();
      }, [key, h, m]);
    const hourPx = (await page.locator(".cal-gutter__hour").first().boundingBox()).height;
    const dropAt = async (key, hour, minute) => {
      const col = await page.locator(`.cal-col[data-day="${key}"]`).boundingBox();
      return { x: col.x + col.width / 2, y: col.y + (hour + minute / 60) * hourPx + 3 };
    };
    // Read from outside the page, so the service's state is seen even while the page is cut off.
    const task = async (id) => {
      const cookies = await context.cookies(service.origin);
      const response = await fetch(`${service.origin}/api/tasks/${encodeURIComponent(id)}`, {
        headers: { cookie: cookies.map((c) => `${c.name}=${c.value}`).join("; ") },
      });
      assert.equal(response.status, 200);
      return response.json();
    };

    // Tuesday 10:00.
    await scrollGridTo(page, 9);
    const tuesday = days[2];
    const target = await dropAt(tuesday, 10, 0);
    await dragTo(page, center(await row("Write report").boundingBox()), target.x, target.y);
    await block(page, tuesday, "Write report").waitFor();
    const tenOClock = await localIso(tuesday, 10, 0);
    await eventually(async () => (await task(report.id)).startAt === tenOClock, { what: "for the start to reach the service" });
    await page.reload();
    const placed = block(page, tuesday, "Write report");
    await placed.waitFor();
    assert.equal(await placed.locator(".cal-block__time").textContent(), "10:00");
    assert.equal((await task(report.id)).startAt, tenOClock);

    // Stretched from 30 to 90 minutes.
    await scrollGridTo(page, 9);
    const handle = await placed.locator(".cal-block__handle").boundingBox();
    await dragTo(page, center(handle), handle.x + handle.width / 2, handle.y + handle.height / 2 + hourPx);
    await eventually(async () => (await task(report.id)).effort === 90, { what: "for the estimate" });
    assert.ok(Math.abs((await placed.boundingBox()).height - 1.5 * hourPx) < 2);

    // Keys: down a quarter hour.
    await placed.locator(".cal-block__body").focus();
    await page.keyboard.press("ArrowDown");
    const quarterPast = await localIso(tuesday, 10, 15);
    await eventually(async () => (await task(report.id)).startAt === quarterPast, { what: "for the key move" });
    await saveScreenshot(page, "calendar-week-scheduled");

    // Offline: the same drag and stretch, kept and queued, sent on reconnect.
    const reconnect = await cutOffService(context, CLIENT_DIST);
    const wednesday = days[3];
    await scrollGridTo(page, 9);
    const two = await dropAt(wednesday, 14, 0);
    await dragTo(page, center(await row("Call the bank").boundingBox()), two.x, two.y);
    const offline = block(page, wednesday, "Call the bank");
    await offline.waitFor();
    const bankHandle = await offline.locator(".cal-block__handle").boundingBox();
    await dragTo(page, center(bankHandle), bankHandle.x + bankHandle.width / 2, bankHandle.y + bankHandle.height / 2 + hourPx / 2);
    // Two changes wait: the pill says so ("Offline · 2 pending", or "Syncing 2…" while it retries).
    await page.getByText(/Offline · 2 pending|Syncing 2/).waitFor();
    assert.equal((await task(bank.id)).startAt, null, "nothing reached the service while cut off");
    assert.equal(await offline.locator(".cal-block__time").textContent(), "14:00");
    assert.ok(Math.abs((await offline.boundingBox()).height - hourPx) < 2, "the stretch shows offline");
    await saveScreenshot(page, "calendar-week-offline");

    await reconnect();
    await context.setOffline(false);
    const twoPm = await localIso(wednesday, 14, 0);
    await eventually(
      async () => {
        const t = await task(bank.id);
        return t.startAt === twoPm && t.effort === 60;
      },
      { timeoutMs: 30000, what: "for the outbox to reach the service" },
    );
    await page.getByText(/Offline|Syncing/).waitFor({ state: "detached" });
  } catch (error) {
    await saveScreenshot(page, "calendar-failed-drag").catch(() => {});
    throw error;
  } finally {
    await browser.close();
  }
});
