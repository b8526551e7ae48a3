// The calendar in the real desktop host (WebKitWebDriver), with the host's zone set through TZ:
// a published feed (a weekly meeting with a cancelled and a moved occurrence, a call in New
// York time, an all-day event) shows where it belongs in Month, Day and Week around the
// European daylight-saving change, and the Agenda plans around it — east of UTC (Berlin) and
// west of it (New York).
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { saveArtifact } from "../lib/chromium.mjs";
import { startFeedServer } from "../lib/feed-server.mjs";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";
import { PASSWORD, pressButton, typeInto, uniqueEmail, waitForFrame, waitForText } from "./auth-host-steps.mjs";
import { buildFeed, dateKey, seenIn } from "./calendar-feed.mjs";

const skip = hostAvailable() && existsSync(SERVER_BINARY) ? false : "the host or the service is not built";
const FEED = buildFeed();
const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];
const VIEW = ".frame-view:not([hidden])";

let feed;
let service;

before(async () => {
  if (skip) return;
  feed = await startFeedServer(FEED.text);
  service = await startService({ web: false, args: ["--feeds-allow-loopback", "on"] });
});

after(async () => {
  await service?.stop();
  await feed?.stop();
});

/** Presses the button whose accessible name (or text) is exactly `label`, in the shown view. */
async function press(session, label) {
  const pressed = await session.executeScript(
    `const b = [...document.querySelectorAll(arguments[1] + " button, " + arguments[1] + " [role=radio]")].find(
       (b) => (b.getAttribute("aria-label") || b.textContent || "").trim() === arguments[0]);
     if (!b) return false;
     b.click();
     return true;`,
    [label, VIEW],
  );
  if (!pressed) throw new Error(`no button "${label}"`);
}

/** The chips of a month cell, or the blocks of a grid column: "HH:MM Title" each. */
function shown(session, selector) {
  return session.executeScript(
    `return [...document.querySelectorAll(arguments[0])].map((el) =>
       el.querySelector("[class$='__time']").textContent + " " + el.querySelector("[class$='__title']").textContent);`,
    [`${VIEW} ${selector}`],
  );
}

/** Waits until the entries under `selector` include `entry` ("HH:MM Title"). */
function waitShown(session, selector, entry) {
  return session.waitFor(
    `return [...document.querySelectorAll(arguments[0])].some((el) =>
       el.querySelector("[class$='__time']").textContent + " " + el.querySelector("[class$='__title']").textContent === arguments[1]);`,
    { args: [`${VIEW} ${selector}`, entry] },
  );
}

async function goToMonth(session, label) {
  for (let i = 0; i < 14; i += 1) {
    const current = await session.executeScript(
      `return document.querySelector(arguments[0] + " .cal-nav__label")?.textContent ?? null;`,
      [VIEW],
    );
    if (current === label) return;
    await press(session, "Next");
  }
  throw new Error(`never reached ${label}`);
}

for (const zone of ["Europe/Berlin", "America/New_York"]) {
  test(`in the desktop host with TZ=${zone}: the feed in Agenda, Month, Day and Week`, { skip }, async () => {
    const host = await launchHost({ serviceOrigin: service.origin, env: { TZ: zone } });
    const session = host.session;
    const tag = zone.replace("/", "-").toLowerCase();
    try {
      assert.equal(await session.executeScript("return Intl.DateTimeFormat().resolvedOptions().timeZone;"), zone);
      await waitForText(session, "under control");
      await typeInto(session, 'input[name="email"]', uniqueEmail("calendar-host"));
      await typeInto(session, 'input[name="password"]', PASSWORD);
      await pressButton(session, "Sign up");
      await waitForFrame(session);
      await session.executeScript(
        'localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();',
      );
      await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");
      await session.executeScript(
        `history.pushState({}, "", "/calendar"); dispatchEvent(new PopStateEvent("popstate"));`,
      );
      await session.waitFor(`return [...document.querySelectorAll("h1")].some((h) => h.textContent === "Calendar");`);

      // The feed address, saved in the settings panel; the Agenda plans again around it.
      await press(session, "Settings");
      await typeInto(session, `${VIEW} input[type="url"]`, feed.url);
      await press(session, "Save");
      await waitForText(session, "Calendar settings saved.");
      await session.waitFor(`return document.querySelectorAll(arguments[0]).length > 0;`, { args: [`${VIEW} .cal-slot`] });
      const agenda = await session.executeAsyncScript(`
        const done = arguments[arguments.length - 1];
        const { api } = window.__tuvoProtocol;
        const now = new Date();
        Promise.all([
          api.planGaps({ horizonDays: 7, includeWeekends: false, tzOffsetMinutes: -now.getTimezoneOffset() }),
          api.calendarEvents(now.toISOString(), new Date(now.getTime() + 8 * 864e5).toISOString()),
        ]).then(([plan, events]) => done({ plan, events: events.events }),
                (error) => done({ error: String(error.message) }));`);
      assert.ok(!agenda.error, agenda.error);
      const gaps = agenda.plan.gaps.map((g) => [Date.parse(g.start), Date.parse(g.start) + g.durationMinutes * 60000]);
      const timed = agenda.events.filter((x) => !x.allDay);
      for (const e of timed) {
        const [s, t] = [Date.parse(e.start), Date.parse(e.end)];
        assert.ok(gaps.every(([a, b]) => !(a < t && b > s)), `a slot overlaps ${e.title}`);
      }
      const starts = new Set(timed.map((e) => Date.parse(e.start)));
      assert.ok(agenda.plan.busyCount > 0 && gaps.some(([, b]) => starts.has(b)), "the plan works around the feed");
      const labels = await session.executeScript(
        `return [...document.querySelectorAll(arguments[0])].map((l) => l.textContent);`,
        [`${VIEW} .cal-slot__label`],
      );
      assert.ok(labels.length > 0 && labels.every((l) => / · .* free$/.test(l)), JSON.stringify(labels));
      await saveArtifact(`calendar-host-agenda-${tag}`, await session.screenshot());

      // Month: March of the year of the change.
      await press(session, "Month");
      await goToMonth(session, `March ${FEED.year}`);
      const cell = (key) => `.cal-mcell[data-day="${key}"] .cal-mchip`;
      const before = seenIn(FEED.teamSync[0], zone);
      await waitShown(session, cell(before.key), `${before.clock} Team sync`);
      for (const gone of FEED.gone) {
        const at = seenIn(gone, zone);
        assert.ok(!(await shown(session, cell(at.key))).some((c) => c.endsWith(" Team sync")), `no Team sync on ${at.key}`);
      }
      const moved = seenIn(FEED.moved, zone);
      await waitShown(session, cell(moved.key), `${moved.clock} Team sync (moved)`);
      for (const callAt of FEED.nyCalls.slice(0, 3)) {
        const at = seenIn(callAt, zone);
        assert.ok((await shown(session, cell(at.key))).includes(`${at.clock} New York call`), `call on ${at.key}`);
      }
      await saveArtifact(`calendar-host-month-${tag}`, await session.screenshot());

      // The moved meeting's day, then its week.
      const [y, m, d] = moved.key.split("-").map(Number);
      const weekday = new Date(Date.UTC(y, m - 1, d)).toLocaleDateString("en-US", { weekday: "long", timeZone: "UTC" });
      await session.executeScript(
        `document.querySelector(arguments[0] + ' [title="' + arguments[1] + '"]').click();`,
        [VIEW, `Open ${weekday}, ${MONTHS[m - 1]} ${d}`],
      );
      const column = (key) => `.cal-col[data-day="${key}"] .cal-block`;
      await session.waitFor(`return document.querySelectorAll(arguments[0]).length === 1;`, { args: [`${VIEW} .cal-col`] });
      await waitShown(session, column(moved.key), `${moved.clock} Team sync (moved)`);
      assert.deepEqual(await shown(session, column(moved.key)), [`${moved.clock} Team sync (moved)`]);
      await press(session, "Week");
      await session.waitFor(`return document.querySelectorAll(arguments[0]).length === 7;`, { args: [`${VIEW} .cal-col`] });
      await waitShown(session, column(moved.key), `${moved.clock} Team sync (moved)`);
      assert.ok(!(await shown(session, column(seenIn(FEED.gone[1], zone).key))).some((c) => c.endsWith(" Team sync")));
      for (const callAt of FEED.nyCalls.slice(3)) {
        const at = seenIn(callAt, zone);
        assert.ok((await shown(session, column(at.key))).includes(`${at.clock} New York call`));
      }
      const span = await session.executeScript(
        `const bar = [...document.querySelectorAll(arguments[0] + " .cal-band__bar")].find((b) => b.textContent.includes("Offsite"));
         const box = (key) => document.querySelector(arguments[0] + ' .cal-col[data-day="' + key + '"]').getBoundingClientRect();
         if (!bar) return null;
         const r = bar.getBoundingClientRect();
         return { left: r.left - box(arguments[1]).left, right: box(arguments[2]).right - r.right };`,
        [VIEW, dateKey(FEED.offsite.first), dateKey(FEED.offsite.last)],
      );
      assert.ok(span && Math.abs(span.left) < 4 && Math.abs(span.right) < 4, JSON.stringify(span));
      // The afternoon in Berlin, the morning in New York: where this week's entries are.
      const hour = zone === "Europe/Berlin" ? 13 : 7;
      await session.executeScript(`document.querySelector(arguments[0] + " .cal-scroll").scrollTop = arguments[1] * 52;`, [VIEW, hour]);
      await session.waitFor(`return Math.abs(document.querySelector(arguments[0] + " .cal-scroll").scrollTop - arguments[1] * 52) < 2;`, { args: [VIEW, hour] });
      await saveArtifact(`calendar-host-week-${tag}`, await session.screenshot());

      // After the change the meeting keeps its Berlin time.
      await press(session, "Next");
      const after = seenIn(FEED.teamSync[1], zone);
      await waitShown(session, column(after.key), `${after.clock} Team sync`);
    } finally {
      await host.stop();
    }
  });
}
