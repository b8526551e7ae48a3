// The Week face with 500 feed events and 200 scheduled tasks in this week, in the real interface
// against the local reference service (reading the feed from a server on this machine).
//  - draw: from pressing "Week" (coming from Month, the week's data already cached) until every
//    block is in the page and the next frame has been drawn — the grid's own cost;
//  - first draw: the same from Agenda with nothing of the week cached (the reads included).
// Each figure is the median of several rounds; figures go to stdout and bench/results.

import { writeFile } from "node:fs/promises";
import { resolve } from "node:path";
import { launchChromium } from "../../e2e/lib/chromium.mjs";
import { startFeedServer } from "../../e2e/lib/feed-server.mjs";
import { startService } from "../../e2e/lib/service.mjs";

const EVENTS = 500;
const TASKS = 200;
const ROUNDS = 7;
const args = process.argv.slice(2);
const web = resolve(args[args.indexOf("--web") + 1] ?? "client/dist");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const round1 = (value) => Math.round(value * 10) / 10;

/** The Sunday that begins this week, at local midnight (the process's zone: UTC here). */
function weekStart() {
  const now = new Date();
  return new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate() - now.getUTCDay()));
}

function feedText(start) {
  const stamp = (d) => d.toISOString().replace(/[-:]/g, "").replace(/\.\d{3}/, "");
  const lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Tuvo bench//EN", "X-WR-CALNAME:Busy"];
  for (let i = 0; i < EVENTS; i += 1) {
    const day = i % 7;
    const minute = 6 * 60 + ((i * 37) % (14 * 60));
    const from = new Date(start.getTime() + day * 86_400_000 + minute * 60_000);
    const to = new Date(from.getTime() + (15 + (i % 4) * 15) * 60_000);
    lines.push("BEGIN:VEVENT", `UID:e${i}`, `DTSTART:${stamp(from)}`, `DTEND:${stamp(to)}`, `SUMMARY:Event ${i}`, "END:VEVENT");
  }
  lines.push("END:VCALENDAR");
  return lines.join("\r\n") + "\r\n";
}

async function api(page, method, path, body) {
  return page.evaluate(
    async ([m, p, b]) => {
      const res = await fetch(`/api${p}`, {
        method: m,
        headers: { "x-client-id": "bench", ...(b === undefined ? {} : { "content-type": "application/json" }) },
        body: b === undefined ? undefined : JSON.stringify(b),
      });
      const text = await res.text();
      if (!res.ok) throw new Error(`${m} ${p}: ${res.status} ${text}`);
      return text ? JSON.parse(text) : null;
    },
    [method, path, body],
  );
}

/** Presses a face's switch and answers the milliseconds until `count` blocks are drawn. */
function timeFace(page, face, count) {
  return page.evaluate(
    ([name, wanted]) =>
      new Promise((done) => {
        const button = [...document.querySelectorAll('[role="radio"]')].find((b) => b.textContent.trim() === name);
        const started = performance.now();
        const check = () => {
          if (document.querySelectorAll(".cal-block").length >= wanted) {
            requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - started)));
            return;
          }
          requestAnimationFrame(check);
        };
        button.click();
        check();
      }),
    [face, count],
  );
}

const start = weekStart();
const feed = await startFeedServer(feedText(start));
const service = await startService({ web, args: ["--feeds-allow-loopback", "on"] });
const browser = await launchChromium({ timezoneId: "UTC", viewport: { width: 1600, height: 1000 } });
const figures = {};
try {
  const { page } = browser;
  await page.goto(`${service.origin}/`);
  await api(page, "POST", "/auth/register", { email: `bench-${Date.now()}@example.com`, password: "correct horse battery" });
  const [inbox] = await api(page, "GET", "/lists/tree");
  await page.evaluate(
    async ([list, total, from]) => {
      let next = 0;
      const worker = async () => {
        while (next < total) {
          const i = next++;
          const startAt = new Date(Date.parse(from) + (i % 7) * 86_400_000 + (7 * 60 + ((i * 53) % (12 * 60))) * 60_000);
          const res = await fetch("/api/tasks", {
            method: "POST",
            headers: { "content-type": "application/json", "x-client-id": "bench" },
            body: JSON.stringify({ title: `Task ${i}`, listId: list, startAt: startAt.toISOString(), effort: 15 + (i % 6) * 15, priority: i % 4 }),
          });
          if (!res.ok) throw new Error(`create ${i}: ${res.status}`);
        }
      };
      await Promise.all(Array.from({ length: 16 }, worker));
    },
    [inbox.id, TASKS, start.toISOString()],
  );
  await api(page, "PUT", "/calendar/prefs", { calendarFeedUrl: feed.url });
  const blocks = EVENTS + TASKS;

  const first = [];
  const warm = [];
  for (let i = 0; i < ROUNDS; i += 1) {
    await page.goto(`${service.origin}/calendar`);
    await page.evaluate(() => localStorage.setItem("calendarView", "agenda"));
    await page.reload();
    await page.getByRole("radio", { name: "Week", exact: true }).waitFor();
    first.push(await timeFace(page, "Week", blocks));
    await page.getByRole("radio", { name: "Month", exact: true }).click();
    await page.locator(".cal-mcell").first().waitFor();
    warm.push(await timeFace(page, "Week", blocks));
  }
  const shown = await page.locator(".cal-block").count();
  figures.weekGrid = {
    events: EVENTS,
    tasks: TASKS,
    blocksDrawn: shown,
    drawMs: round1(median(warm)),
    firstDrawWithReadsMs: round1(median(first)),
    target: 100,
  };
  figures.machine = { cores: (await import("node:os")).cpus().length, load: (await import("node:os")).loadavg()[0] };
} finally {
  await browser.close();
  await service.stop();
  await feed.stop();
}
console.log(JSON.stringify(figures, null, 2));
await writeFile("bench/results/calendar-week.json", JSON.stringify(figures, null, 2) + "\n");
