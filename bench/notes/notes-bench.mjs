// The notes page with a vault of 2,000 notes, in the real interface against the local reference
// service:
//  - open to the first note, warm: from the start of a reload (the offline snapshot restores the
//    vault) and of an in-app move to "/notes" (the vault cached, the page built again), to the
//    first note's body drawn in the pane; target under 300 ms;
//  - typing in a 50,000-character note: each keystroke's time from the key event to the next
//    frame (the Event Timing API's duration, 8 ms granularity) and its handlers' time; target
//    each under 16 ms.
// Timings are medians (and the worst) of several rounds; figures go to stdout.

import { resolve } from "node:path";
import { launchChromium } from "../../e2e/lib/chromium.mjs";
import { startService } from "../../e2e/lib/service.mjs";

const NOTES = 2000;
const ROUNDS = 5;
const KEYS = 60;
const args = process.argv.slice(2);
const web = resolve(args[args.indexOf("--web") + 1] ?? "client/dist");
const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const round1 = (value) => Math.round(value * 10) / 10;

async function api(page, method, path, body) {
  return page.evaluate(
    async ([m, p, b]) => {
      const res = await fetch(`/api${p}`, {
        method: m,
        headers: {
          "x-client-id": "bench",
          ...(b === undefined ? {} : { "content-type": "application/json" }),
        },
        body: b === undefined ? undefined : JSON.stringify(b),
      });
      const text = await res.text();
      if (!res.ok) throw new Error(`${m} ${p}: ${res.status} ${text}`);
      return text ? JSON.parse(text) : null;
    },
    [method, path, body],
  );
}

async function seedNotes(page, count) {
  await page.evaluate(async (total) => {
    const folders = [
      "",
      "Work",
      "Work/Projects",
      "Personal",
      "Research/Papers",
      "Archive/2024",
    ];
    let next = 0;
    const worker = async () => {
      while (next < total) {
        const i = next++;
        const body = {
          title: `Note ${i}`,
          content: `# Note ${i}\n\n${"Some words about the topic of this note. ".repeat(12)}\n\n- a point\n- [[Note ${(i + 1) % total}]]`,
          folder: folders[i % folders.length],
          contextTags: i % 7 === 0 ? ["reading"] : [],
        };
        const res = await fetch("/api/notes", {
          method: "POST",
          headers: {
            "content-type": "application/json",
            "x-client-id": "bench",
          },
          body: JSON.stringify(body),
        });
        if (!res.ok) throw new Error(`create ${i}: ${res.status}`);
      }
    };
    await Promise.all(Array.from({ length: 24 }, worker));
  }, count);
}

// In every document: when a note's body was first drawn in the pane.
const PROBE = () => {
  window.__TUVO_TEST_HOOK__ = true;
  window.__bench = { firstNote: null };
  new MutationObserver(() => {
    if (
      window.__bench.firstNote === null &&
      document.querySelector(".np .rne-surface p")
    ) {
      window.__bench.firstNote = performance.now();
    }
  }).observe(document, { childList: true, subtree: true });
};

async function openByReload(page) {
  await page.reload({ waitUntil: "commit" });
  await page.waitForFunction(() => window.__bench?.firstNote !== null, null, {
    timeout: 60_000,
  });
  return page.evaluate(() => window.__bench.firstNote);
}

async function openInApp(page) {
  await page.evaluate(() => {
    history.pushState({}, "", "/dashboard");
    dispatchEvent(new PopStateEvent("popstate"));
  });
  await page.waitForFunction(
    () => !document.querySelector(".frame-view:not([hidden]) .np"),
  );
  return page.evaluate(
    () =>
      new Promise((done) => {
        const started = performance.now();
        const observer = new MutationObserver(() => {
          if (
            document.querySelector(
              ".frame-view:not([hidden]) .np .rne-surface p",
            )
          ) {
            observer.disconnect();
            done(performance.now() - started);
          }
        });
        observer.observe(document, { childList: true, subtree: true });
        history.pushState({}, "", "/notes");
        dispatchEvent(new PopStateEvent("popstate"));
      }),
  );
}

const service = await startService({ web });
const browser = await launchChromium();
const figures = {};
try {
  const { page, context } = browser;
  await page.goto(`${service.origin}/`);
  await api(page, "POST", "/auth/register", {
    email: `bench-${Date.now()}@example.com`,
    password: "correct horse battery",
  });
  const seedStart = Date.now();
  await seedNotes(page, NOTES - 1);
  const paragraph =
    "This paragraph is part of a long note that is typed into. ".repeat(5);
  let body = "# Long note\n\n";
  while (body.length < 50_000) body += `${paragraph}\n\n`;
  body = body.slice(0, 50_000);
  const long = await api(page, "POST", "/notes", {
    title: "Long note",
    content: body,
  });
  figures.seededNotes = NOTES;
  figures.seedSeconds = round1((Date.now() - seedStart) / 1000);
  await context.addInitScript(PROBE);

  await page.goto(`${service.origin}/notes`);
  await page.locator(".np .rne-surface p").first().waitFor({ timeout: 60_000 });
  await page.waitForTimeout(2500); // the snapshot is written a second after the cache settles
  const reload = [];
  const inApp = [];
  for (let i = 0; i < ROUNDS; i += 1) {
    reload.push(await openByReload(page));
    await page.waitForTimeout(1500);
    inApp.push(await openInApp(page));
    await page.waitForTimeout(500);
  }
  figures.openToFirstNoteMs = {
    reloadFromSnapshot: round1(median(reload)),
    reloadWorst: round1(Math.max(...reload)),
    inAppNavigation: round1(median(inApp)),
    inAppWorst: round1(Math.max(...inApp)),
    target: 300,
  };

  // Typing at the end of the 50,000-character note.
  await page.goto(`${service.origin}/notes?note=${long.id}`);
  const surface = page.locator(".rne-surface");
  await surface.locator("h1", { hasText: "Long note" }).waitFor();
  await surface.locator("p").last().click();
  await page.keyboard.press("End");
  await page.evaluate(() => {
    window.__keys = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (
          entry.name === "keydown" ||
          entry.name === "keypress" ||
          entry.name === "input"
        ) {
          window.__keys.push({
            id: entry.interactionId || entry.startTime,
            duration: entry.duration,
            handlers: entry.processingEnd - entry.processingStart,
          });
        }
      }
    }).observe({ type: "event", durationThreshold: 0, buffered: false });
    window.__handlers = [];
    const area = document.querySelector(".rne-surface");
    area.addEventListener("keydown", () => {
      const started = performance.now();
      requestAnimationFrame(() =>
        window.__handlers.push(performance.now() - started),
      );
    });
  });
  for (let i = 0; i < KEYS; i += 1) {
    await page.keyboard.type("x");
    await page.evaluate(
      () =>
        new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))),
    );
  }
  const { keys, frames } = await page.evaluate(() => ({
    keys: window.__keys,
    frames: window.__handlers,
  }));
  const slow = keys.filter((k) => k.duration > 16);
  figures.keystroke50kChars = {
    keys: KEYS,
    toNextFrameMedianMs: round1(median(frames)),
    toNextFrameWorstMs: round1(Math.max(...frames)),
    eventToPaintMedianMs: keys.length
      ? median(keys.map((k) => k.duration))
      : null,
    eventsOver16ms: slow.length,
    worstEventMs: slow.length ? Math.max(...slow.map((k) => k.duration)) : 0,
    handlersMedianMs: keys.length
      ? round1(median(keys.map((k) => k.handlers)))
      : null,
    handlersWorstMs: keys.length
      ? round1(Math.max(...keys.map((k) => k.handlers)))
      : null,
    target: 16,
  };
} finally {
  await browser.close();
  await service.stop();
}
console.log(JSON.stringify(figures, null, 2));
