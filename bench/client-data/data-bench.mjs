// Benchmarks of the data layer in the real interface (through its test hook):
//  - drain: 1,000 changes queued while offline, then the time from reconnecting until the
//    outbox is empty, against the local reference service; reported as changes per second;
//  - restore: a 5 MB offline snapshot read back into an empty cache after a page restart.
// Each figure is the median of a few rounds.

import { launchChromium } from "../../e2e/lib/chromium.mjs";
import { connectivitySwitch } from "../../e2e/lib/connectivity.mjs";
import { TaskModel } from "../../e2e/lib/outbox-model.mjs";
import { seededRandom } from "../../e2e/lib/fault-proxy.mjs";
import { CLIENT_DIST, startService } from "../../e2e/lib/service.mjs";

const CHANGES = 1_000;
const DRAIN_ROUNDS = 3;
const SNAPSHOT_ENTRIES = 50;
const SNAPSHOT_BYTES_EACH = 100_000;
const RESTORE_ROUNDS = 5;

const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function open(page, origin) {
  await page.goto(`${origin}/`, { waitUntil: "load" });
  await page.waitForFunction(() => window.__tuvoData !== undefined);
  return page.evaluate(() => window.__tuvoData.start());
}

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
      return { status: res.status, data: text ? JSON.parse(text) : null };
    },
    [method, path, body],
  );
}

async function drainRound(page, network, listId, round) {
  const model = new TaskModel(seededRandom(round + 1), listId);
  await network.set(page, true);
  const ops = Array.from({ length: CHANGES }, () =>
    model.next(`b${round}-${Date.now().toString(36)}`),
  );
  await page.evaluate(async (all) => {
    for (const op of all) await window.__tuvoData.enqueue(op);
  }, ops);
  const emptied = page.evaluate(
    () =>
      new Promise((resolve) => {
        const started = performance.now();
        const look = () =>
          window.__tuvoData.pendingCount() === 0
            ? resolve(performance.now() - started)
            : setTimeout(look, 1);
        look();
      }),
  );
  await network.set(page, false);
  const ms = await emptied;
  const dead = await page.evaluate(() => window.__tuvoData.deadLettered());
  if (dead.length)
    throw new Error(`drain round ${round}: ${dead.length} dead letters`);
  return ms;
}

async function restoreRound(page, origin) {
  await open(page, origin);
  const { ms, entries } = await page.evaluate(() =>
    window.__tuvoData.timeRestore(60_000),
  );
  if (entries !== SNAPSHOT_ENTRIES)
    throw new Error(`restored ${entries} entries`);
  return ms;
}

const service = await startService({
  web: process.env.TUVO_CLIENT_DIST ?? CLIENT_DIST,
});
const browser = await launchChromium();
try {
  await browser.context.addInitScript(() => {
    window.__TUVO_TEST_HOOK__ = true;
  });
  const network = await connectivitySwitch(browser.context);
  const { page } = browser;
  await page.goto(`${service.origin}/`, { waitUntil: "load" });
  const email = `bench-${Date.now()}@example.test`;
  await api(page, "POST", "/auth/register", {
    email,
    password: "correct horse 1",
  });
  const list = await api(page, "POST", "/lists", { name: "Bench" });
  await open(page, service.origin);

  const drains = [];
  for (let round = 0; round < DRAIN_ROUNDS; round++) {
    drains.push(await drainRound(page, network, list.data.id, round));
  }
  const drainMs = median(drains);

  await page.evaluate(
    ([n, bytes]) => window.__tuvoData.writeSnapshot(n, bytes),
    [SNAPSHOT_ENTRIES, SNAPSHOT_BYTES_EACH],
  );
  const restores = [];
  for (let round = 0; round < RESTORE_ROUNDS; round++) {
    restores.push(await restoreRound(page, service.origin));
  }
  const restoreMs = median(restores);
  const megabytes = (SNAPSHOT_ENTRIES * SNAPSHOT_BYTES_EACH) / 1e6;

  console.log(
    `outbox drain: ${CHANGES} queued changes in ${drainMs.toFixed(0)} ms = ${((CHANGES * 1000) / drainMs).toFixed(0)} changes/s (median of ${DRAIN_ROUNDS})`,
  );
  console.log(
    `snapshot restore: ${megabytes.toFixed(1)} MB, ${SNAPSHOT_ENTRIES} entries in ${restoreMs.toFixed(1)} ms (median of ${RESTORE_ROUNDS}; limit 1500 ms)`,
  );
} finally {
  await browser.close();
  await service.stop();
}
