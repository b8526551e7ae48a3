// Fault-injection run of the outbox against the real reference service, in Chromium with the
// built interface: 500 random task changes (creates, subtasks, edits, completes, deletes) go
// through the real outbox while connectivity is switched off and on, the page is restarted in the
// middle of drains, and a proxy in front of the service answers 503 or drops answers at random.
// Afterwards the service's tasks must equal the expected state: no change lost, none doubled.
//
// Seeded (OUTBOX_FAULT_SEED): the changes and the schedule of events repeat exactly; which
// requests the proxy faults follows the same seeded sequence over the requests as they arrive.

import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { launchChromium, saveScreenshot } from "../lib/chromium.mjs";
import { connectivitySwitch } from "../lib/connectivity.mjs";
import { seededRandom, startFaultProxy } from "../lib/fault-proxy.mjs";
import { TaskModel, compareStates, flattenForest } from "../lib/outbox-model.mjs";
import { existsSync } from "node:fs";
import { CLIENT_DIST, SERVER_BINARY, startService } from "../lib/service.mjs";

const SEED = Number(process.env.OUTBOX_FAULT_SEED ?? 20250106);
const CHANGES = Number(process.env.OUTBOX_FAULT_CHANGES ?? 500);
const CATCH_UP_MS = 120_000;
/** Changes queued offline at the end for the closing restart mid-drain (part of CHANGES). */
const FINAL_BACKLOG = 40;

// The built interface to serve (TUVO_CLIENT_DIST points elsewhere, e.g. a build of another tree).
const WEB = process.env.TUVO_CLIENT_DIST ?? CLIENT_DIST;
const serviceAvailable = () => existsSync(SERVER_BINARY) && existsSync(`${WEB}/index.html`);

let service;
let proxy;
let browser;
let network;

before(async () => {
  if (!serviceAvailable()) return;
  service = await startService({ web: WEB });
  proxy = await startFaultProxy({ target: service.origin, random: seededRandom(SEED ^ 0x5bd1e995) });
  browser = await launchChromium();
  await browser.context.addInitScript(() => {
    window.__TUVO_TEST_HOOK__ = true;
  });
  network = await connectivitySwitch(browser.context);
});

after(async () => {
  await browser?.close();
  await proxy?.close();
  await service?.stop();
});

/** Same-origin JSON call from the page (through the proxy, as the interface's own calls go). */
function call(page, method, path, body) {
  return page.evaluate(
    async ([m, p, b]) => {
      const res = await fetch(`/api${p}`, {
        method: m,
        headers: {
          "x-client-id": "e2e-journeys",
          ...(b === undefined ? {} : { "content-type": "application/json" }),
        },
        body: b === undefined ? undefined : JSON.stringify(b),
      });
      const text = await res.text();
      return { status: res.status, data: text ? JSON.parse(text) : null };
    },
    [method, path, body],
  );
}

async function startPage(page, origin) {
  await page.goto(`${origin}/`, { waitUntil: "load" });
  await page.waitForFunction(() => window.__tuvoData !== undefined);
  return page.evaluate(() => window.__tuvoData.start());
}

const state = (page) => page.evaluate(() => window.__tuvoData.outboxState());

test("outbox under faults: every queued change reaches the service exactly once", { skip: !serviceAvailable() && "service not built" }, async () => {
  const { page } = browser;
  const random = seededRandom(SEED);
  const tag = `r${SEED.toString(36)}`;
  const counts = {
    changes: 0,
    offlineSwitches: 0,
    restarts: 0,
    restartsMidDrain: 0,
    passesForced: 0,
  };

  await page.goto(`${proxy.origin}/`, { waitUntil: "load" });
  const email = `outbox-${tag}-${Date.now()}@example.test`;
  const registered = await call(page, "POST", "/auth/register", { email, password: "correct horse 1" });
  assert.ok(registered.status === 200 || registered.status === 201, `register: ${registered.status}`);
  const list = await call(page, "POST", "/lists", { name: "Fault run" });
  assert.equal(list.status < 300, true, `create list: ${list.status}`);
  const listId = list.data.id;

  // The proxy may already answer the session read with a 503: start again until it is known.
  let started = await startPage(page, proxy.origin);
  for (let tries = 1; !started.userId && tries < 5; tries += 1) {
    started = await startPage(page, proxy.origin);
  }
  assert.ok(started.userId, "the session entry names the user");

  const model = new TaskModel(random, listId);
  let offline = false;

  /** Back online with a backlog: once the pass is under way, reload the page while it sends. */
  async function restartMidDrain() {
    const { pending } = await state(page);
    offline = false;
    await network.set(page, false);
    const midDrain = await page.evaluate(
      (before) =>
        new Promise((resolve) => {
          const deadline = performance.now() + 5_000;
          const look = () => {
            const s = window.__tuvoData.outboxState();
            if (s.draining && s.pending < before && s.pending >= 4) resolve(true);
            else if (s.pending < 4 || performance.now() > deadline) resolve(false);
            else setTimeout(look, 0);
          };
          look();
        }),
      pending,
    );
    await startPage(page, proxy.origin);
    counts.restarts += 1;
    if (midDrain) counts.restartsMidDrain += 1;
  }

  async function change() {
    await page.evaluate((o) => window.__tuvoData.enqueue(o), model.next(tag));
    counts.changes += 1;
  }

  for (let i = 0; i < CHANGES - FINAL_BACKLOG; i++) {
    await change();
    const roll = random();
    if (roll < 0.05) {
      offline = !offline;
      await network.set(page, offline);
      counts.offlineSwitches += 1;
    } else if (roll < 0.07 && offline && (await state(page)).pending >= 8) {
      await restartMidDrain();
    } else if (roll < 0.2) {
      await page.waitForTimeout(Math.floor(random() * 25));
    }
  }

  // However the schedule fell, end with one restart that surely lands mid-drain.
  offline = true;
  await network.set(page, true);
  for (let i = 0; i < FINAL_BACKLOG; i++) await change();
  await restartMidDrain();

  // Catch up: connection back, no more faults, drain until empty.
  await network.set(page, false);
  proxy.setFaulty(false);
  const deadline = Date.now() + CATCH_UP_MS;
  for (;;) {
    const { pending } = await state(page);
    if (pending === 0 || Date.now() > deadline) break;
    await page.evaluate(() => window.__tuvoData.drainOutbox(true));
    counts.passesForced += 1;
    await page.waitForTimeout(50);
  }
  const { pending } = await state(page);
  const dead = await page.evaluate(() => window.__tuvoData.deadLettered());

  const tree = await call(
    page,
    "GET",
    `/tasks/tree?listId=${encodeURIComponent(listId)}&scope=list&includeCompleted=true&includeHidden=true`,
  );
  assert.equal(tree.status, 200, "read back the list");
  const result = compareStates(model, flattenForest(tree.data));
  await saveScreenshot(page, "outbox-faults-final");

  const summary = {
    seed: SEED,
    ...counts,
    ...model.counts,
    proxyRequests: proxy.stats.requests,
    injected503: proxy.stats.unavailable,
    droppedAnswers: proxy.stats.lostAnswers,
    expectedTasks: result.expected,
    serviceTasks: result.present,
    pendingLeft: pending,
    deadLetters: dead.length,
    lostChanges: result.lost.length,
    duplicates: result.duplicates,
  };
  console.log(`outbox fault run: ${JSON.stringify(summary, null, 2)}`);
  if (result.lost.length) console.log(result.lost.slice(0, 20).join("\n"));
  if (dead.length) console.log(JSON.stringify(dead.slice(0, 5), null, 2));

  assert.equal(pending, 0, "nothing left in the outbox");
  assert.equal(dead.length, 0, "no dead letters");
  assert.deepEqual(result.lost, [], "no lost changes");
  assert.equal(result.duplicates, 0, "no duplicates");
  assert.ok(counts.restartsMidDrain > 0, "at least one restart landed mid-drain");
  assert.ok(proxy.stats.unavailable > 0 && proxy.stats.lostAnswers > 0, "faults were injected");
});
