// The outbox drain in the real desktop host (the test build through WebKitWebDriver): 1,000
// changes queued while the service is away, then the time from its return until the queue is
// empty, through the host's bridge and transport; reported as changes per second beside the
// share of that time the queue's own storage transactions took.
//
// The service listens on a fixed loopback port; "away" is the service stopped (every request is
// refused, the offline failure of the request layer), "back" is it started again on the same
// port and data, so the host's session cookie still signs the requests.
import { createServer } from "node:net";
import { launchHost } from "../../e2e/lib/host.mjs";
import { TaskModel } from "../../e2e/lib/outbox-model.mjs";
import { seededRandom } from "../../e2e/lib/fault-proxy.mjs";
import { startService } from "../../e2e/lib/service.mjs";

const CHANGES = Number(process.env.TUVO_BENCH_CHANGES ?? 1000);
const ROUNDS = 3;
const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const call = (session, origin, method, path, body) =>
  session.executeAsyncScript(
    `const [origin, method, path, body, done] = arguments;
     window.__TUVO_HOST__.invoke("api_request", {
       method, url: origin + "/api" + path,
       headers: { "content-type": "application/json", "x-client-id": "bench" },
       body: body === null ? null : JSON.stringify(body),
     }).then((r) => done({ status: r.status, data: r.body ? JSON.parse(r.body) : null }),
             (e) => done({ status: 0, error: String(e) }));`,
    [origin, method, path, body ?? null],
  );

// Time spent in the page's IndexedDB write transactions, from creation to completion.
const STORAGE_PROBE = `
  if (!window.__benchTx) {
    window.__benchTx = { ms: 0, count: 0 };
    const open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (...args) {
      const tx = open.apply(this, args);
      if (args[1] === "readwrite") {
        const started = performance.now();
        tx.addEventListener("complete", () => {
          window.__benchTx.ms += performance.now() - started;
          window.__benchTx.count += 1;
        });
      }
      return tx;
    };
  }`;

const port = await freePort();
const listen = ["--listen", `127.0.0.1:${port}`];
let service = await startService({ web: false, args: listen });
const origin = `http://127.0.0.1:${port}`;
process.env.TUVO_TEST_HOOK = "1";
const host = await launchHost({ serviceOrigin: origin });
const results = [];
try {
  const { session } = host;
  await session.waitFor("return window.__tuvoData !== undefined");
  const email = `bench-${Date.now()}@example.test`;
  const registered = await call(session, origin, "POST", "/auth/register", {
    email,
    password: "correct horse 1",
  });
  if (registered.status >= 300)
    throw new Error(`register: ${JSON.stringify(registered)}`);
  const list = await call(session, origin, "POST", "/lists", { name: "Bench" });
  await session.executeAsyncScript(
    "const done = arguments[0]; window.__tuvoData.start().then(done, (e) => done(String(e)));",
  );
  await session.executeScript(STORAGE_PROBE);

  for (let round = 0; round < ROUNDS; round++) {
    await service.stop({ keepData: true });
    const model = new TaskModel(seededRandom(round + 1), list.data.id);
    const ops = Array.from({ length: CHANGES }, () =>
      model.next(`h${round}-${Date.now()}`),
    );
    await session.executeAsyncScript(
      `const [ops, done] = arguments;
       (async () => { for (const op of ops) await window.__tuvoData.enqueue(op); })().then(
         () => done(window.__tuvoData.pendingCount()));`,
      [ops],
    );
    service = await startService({
      web: false,
      args: listen,
      dataDir: service.dataDir,
    });
    const round_ = await session.executeAsyncScript(
      `const done = arguments[0];
       const tx = window.__benchTx;
       tx.ms = 0; tx.count = 0;
       const started = performance.now();
       void window.__tuvoData.drainOutbox(true);
       const look = () => window.__tuvoData.pendingCount() === 0
         ? done({ ms: performance.now() - started, txMs: tx.ms, txCount: tx.count })
         : setTimeout(look, 1);
       look();`,
    );
    const dead = await session.executeAsyncScript(
      "const done = arguments[0]; window.__tuvoData.deadLettered().then((d) => done(d.length));",
    );
    if (dead) throw new Error(`round ${round}: ${dead} dead letters`);
    results.push(round_);
  }
} finally {
  await host.stop();
  await service.stop();
}

const ms = median(results.map((r) => r.ms));
const tx = results.find((r) => r.ms === ms);
console.log(
  `outbox drain in the desktop host: ${CHANGES} queued changes in ${ms.toFixed(0)} ms = ` +
    `${((CHANGES * 1000) / ms).toFixed(0)} changes/s (median of ${ROUNDS}; goal 300)`,
);
console.log(
  `  of which storage write transactions: ${tx.txMs.toFixed(0)} ms over ${tx.txCount} ` +
    `(${(tx.txMs / tx.txCount).toFixed(2)} ms each, overlapping the requests)`,
);
