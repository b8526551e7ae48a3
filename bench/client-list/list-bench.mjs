// The list view with 10,000 tasks, in the real interface against the local reference service.
//  - first rows: from the start of a navigation to the first task row in the page, for a cold
//    load (nothing cached), a reload (the offline snapshot restores the list), and a move back
//    to the list inside the running interface (its data cached, its view rebuilt);
//  - completion: one check pressed with the list open — the time the press takes to show
//    (handler and redraw, measured up to the next frame) and how many rows redraw, at once and
//    through the service's refetch of the whole tree (rows scrolled into the range count too);
//  - memory: the JavaScript heap once the list is shown and its peak during the run.
// Each timing is the median of a few rounds; figures go to stdout and bench/results.

import { writeFile } from "node:fs/promises";
import { resolve } from "node:path";
import { CHROMIUM_ARGS, launchChromium } from "../../e2e/lib/chromium.mjs";
import { startService } from "../../e2e/lib/service.mjs";

const TASKS = 10_000;
const ROUNDS = 5;
const FRAME_MS = 1000 / 60;
const args = process.argv.slice(2);
const web = resolve(args[args.indexOf("--web") + 1] ?? "client/dist");

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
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

/** Creates the tasks from the page, 24 requests in flight. */
async function seedTasks(page, listId, count) {
  await page.evaluate(
    async ([list, total]) => {
      const labels = ["design", "web", "@waiting", "ops", "writing"];
      let next = 0;
      const day = 86_400_000;
      const worker = async () => {
        while (next < total) {
          const i = next++;
          const body = {
            id: crypto.randomUUID(),
            title: `Task ${i}: ${["Review", "Draft", "Call", "Plan", "Fix"][i % 5]} item ${i}`,
            listId: list,
            priority: i % 4,
            effort: i % 3 === 0 ? 30 : null,
            dueAt: i % 5 === 0 ? new Date(Date.now() + ((i % 20) - 5) * day).toISOString() : null,
            contextTags: i % 6 === 0 ? [labels[i % labels.length]] : [],
          };
          const res = await fetch("/api/tasks", {
            method: "POST",
            headers: { "content-type": "application/json", "x-client-id": "bench" },
            body: JSON.stringify(body),
          });
          if (!res.ok) throw new Error(`create ${i}: ${res.status}`);
        }
      };
      await Promise.all(Array.from({ length: 24 }, worker));
    },
    [listId, count],
  );
}

// In every document: the time of the first task row, and the heap's peak, sampled each frame.
const PROBE = () => {
  window.__TUVO_TEST_HOOK__ = true;
  window.__bench = { firstRow: null, peakHeap: 0 };
  const look = () => {
    if (window.__bench.firstRow === null && document.querySelector(".lv-row")) {
      window.__bench.firstRow = performance.now();
    }
  };
  new MutationObserver(look).observe(document, { childList: true, subtree: true });
  const sample = () => {
    const heap = performance.memory?.usedJSHeapSize ?? 0;
    if (heap > window.__bench.peakHeap) window.__bench.peakHeap = heap;
    requestAnimationFrame(sample);
  };
  requestAnimationFrame(sample);
};

/** Milliseconds from the document's navigation start to the first row. */
async function firstRowOfLoad(page, url, reload) {
  if (reload) await page.reload({ waitUntil: "commit" });
  else await page.goto(url, { waitUntil: "commit" });
  await page.waitForFunction(() => window.__bench?.firstRow !== null, null, { timeout: 60_000 });
  return page.evaluate(() => window.__bench.firstRow);
}

/** Milliseconds from an in-app navigation to the list until its first row is drawn. */
async function firstRowInApp(page, origin, listPath) {
  // Three other kept-alive views push the list's view out, so it is built again.
  for (const path of ["/dashboard", "/calendar", "/filter/today"]) {
    await page.evaluate((p) => {
      history.pushState({}, "", p);
      dispatchEvent(new PopStateEvent("popstate"));
    }, path);
    await page.waitForFunction((p) => location.pathname === p, path);
    await page.waitForTimeout(150);
  }
  return page.evaluate(
    (p) =>
      new Promise((done) => {
        const started = performance.now();
        const seen = () =>
          document.querySelector(".frame-view:not([hidden]) .lv-row") !== null;
        const observer = new MutationObserver(() => {
          if (seen()) {
            observer.disconnect();
            done(performance.now() - started);
          }
        });
        observer.observe(document, { childList: true, subtree: true });
        history.pushState({}, "", p);
        dispatchEvent(new PopStateEvent("popstate"));
      }),
    listPath,
  );
}

/** Presses the first visible row's check; the press's cost up to the next frame, rows redrawn. */
async function completeOne(page) {
  return page.evaluate(
    () =>
      new Promise((done) => {
        const row = document.querySelector(".frame-view:not([hidden]) .lv-row");
        const check = row.querySelector(".tuvo-check");
        const before = window.__tuvoList.rowRenders;
        const started = performance.now();
        check.click();
        const handled = performance.now() - started;
        requestAnimationFrame(() => {
          const framed = performance.now() - started;
          done({
            handled,
            framed,
            shown: check.getAttribute("aria-pressed") === "true",
            rows: window.__tuvoList.rowRenders - before,
            id: row.getAttribute("data-task-id"),
          });
        });
      }),
  );
}

const service = await startService({ web });
const browser = await launchChromium({
  args: ["--headless", ...CHROMIUM_ARGS, "--enable-precise-memory-info"],
});
const figures = {};
try {
  const { page } = browser;
  await page.goto(`${service.origin}/`);
  await api(page, "POST", "/auth/register", {
    email: `bench-${Date.now()}@example.com`,
    password: "correct horse battery",
  });
  const list = await api(page, "POST", "/lists", { name: "Ten thousand" });
  const seedStart = Date.now();
  await seedTasks(page, list.id, TASKS);
  const seeded = (Date.now() - seedStart) / 1000;
  await browser.context.addInitScript(PROBE);
  const url = `${service.origin}/lists/${list.id}`;
  const cdp = await browser.context.newCDPSession(page);

  const cold = [];
  const reload = [];
  const inApp = [];
  for (let i = 0; i < ROUNDS; i += 1) {
    // Cold: a fresh document without the offline snapshot (the session cookie stays).
    await page.goto("about:blank");
    await cdp.send("Storage.clearDataForOrigin", {
      origin: service.origin,
      storageTypes: "indexeddb,cache_storage",
    });
    cold.push(await firstRowOfLoad(page, url, false));
    await page.waitForTimeout(2500); // the snapshot is written a second after the cache settles
    reload.push(await firstRowOfLoad(page, url, true));
    await page.waitForTimeout(500);
    inApp.push(await firstRowInApp(page, service.origin, `/lists/${list.id}`));
  }
  figures.firstRowsMs = {
    coldLoad: round1(median(cold)),
    reloadFromSnapshot: round1(median(reload)),
    inAppNavigation: round1(median(inApp)),
    target: 200,
  };
  figures.heapAfterListMB = round1(
    (await page.evaluate(() => performance.memory?.usedJSHeapSize ?? 0)) / 2 ** 20,
  );

  // The first action sound of a page creates its audio context (a one-off of the sound engine,
  // paid by whatever is pressed first); it is reported apart from the steady figures.
  const first = await completeOne(page);
  await page.waitForFunction(
    (id) => !document.querySelector(`.lv-row[data-task-id="${id}"]`),
    first.id,
    { timeout: 30_000 },
  );
  await page.waitForTimeout(300);

  const presses = [];
  const settledRows = [];
  for (let i = 0; i < ROUNDS; i += 1) {
    await page.evaluate(() => {
      window.__tuvoList.rowRenders = 0;
    });
    const press = await completeOne(page);
    if (!press.shown) throw new Error("the check did not show the completion by the next frame");
    presses.push(press);
    // The service confirms and the whole tree is fetched again; count the rows redrawn by then.
    await page.waitForFunction(
      (id) => !document.querySelector(`.lv-row[data-task-id="${id}"]`),
      press.id,
      { timeout: 30_000 },
    );
    await page.waitForTimeout(300);
    settledRows.push(await page.evaluate(() => window.__tuvoList.rowRenders));
  }
  figures.completion = {
    firstPressMs: round1(first.framed),
    handlerMs: round1(median(presses.map((p) => p.handled))),
    toNextFrameMs: round1(median(presses.map((p) => p.framed))),
    frameBudgetMs: round1(FRAME_MS),
    rowsRedrawnAtOnce: median(presses.map((p) => p.rows)),
    rowsRedrawnAfterRefetch: median(settledRows),
  };
  figures.peakHeapMB = round1((await page.evaluate(() => window.__bench.peakHeap)) / 2 ** 20);
  figures.tasks = TASKS;
  figures.seedSeconds = round1(seeded);
} finally {
  await browser.close();
  await service.stop();
}

const out = resolve("bench/results/client-list.json");
await writeFile(out, `${JSON.stringify(figures, null, 2)}\n`);
const f = figures;
console.log(`client-list: ${f.tasks} tasks in one list (seeded in ${f.seedSeconds} s)`);
console.log(`  first rows, cold load ............ ${f.firstRowsMs.coldLoad} ms`);
console.log(`  first rows, reload (snapshot) .... ${f.firstRowsMs.reloadFromSnapshot} ms`);
console.log(`  first rows, in-app navigation .... ${f.firstRowsMs.inAppNavigation} ms (target ${f.firstRowsMs.target} ms)`);
console.log(`  first press of the page (its audio context is created): ${f.completion.firstPressMs} ms`);
console.log(`  complete one: handler ${f.completion.handlerMs} ms, shown by next frame after ${f.completion.toNextFrameMs} ms (frame ${f.completion.frameBudgetMs} ms)`);
console.log(`  rows redrawn: ${f.completion.rowsRedrawnAtOnce} at once, ${f.completion.rowsRedrawnAfterRefetch} through the refetch`);
console.log(`  JS heap: ${f.heapAfterListMB} MB with the list shown, peak ${f.peakHeapMB} MB`);
console.log(`  (written to ${out})`);
