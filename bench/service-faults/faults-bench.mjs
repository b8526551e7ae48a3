// Load with faults against a running tuvo-server (started by run.sh under a low descriptor limit):
// 300 event streams that reconnect whenever they are closed or refused, steady writes from other
// connections, and a health probe on a fresh connection every 100 ms. Prints the health latency,
// the writes done, the streams' fate and the server's memory over time as JSON on stdout.
//
//   node faults-bench.mjs ORIGIN SERVER_PID SECONDS
import http from "node:http";
import { readFileSync } from "node:fs";

const [origin, pidText, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText ?? 60);
const base = new URL(origin);
const STREAMS = 300;
const SESSIONS = 50; // six streams each: within the per-session limit
const WRITERS = 8;
const STREAM_ADDRESSES = 10; // streams come from 127.0.0.2 ... 127.0.0.11

function call({ method = "GET", path, body, cookie, agent, localAddress, timeout = 10000 }) {
  return new Promise((resolve) => {
    const headers = { "x-client-id": "faults-bench" };
    if (body !== undefined) headers["content-type"] = "application/json";
    if (cookie) headers.cookie = cookie;
    const started = process.hrtime.bigint();
    const req = http.request(
      { host: base.hostname, port: base.port, method, path, headers, agent, localAddress, timeout },
      (res) => {
        let text = "";
        res.setEncoding("utf8");
        res.on("data", (chunk) => (text += chunk));
        res.on("end", () => {
          const ms = Number(process.hrtime.bigint() - started) / 1e6;
          resolve({ status: res.statusCode, headers: res.headers, text, ms });
        });
        res.on("error", () => resolve({ status: 0, ms: 0 }));
      },
    );
    req.on("timeout", () => req.destroy(new Error("timeout")));
    req.on("error", () => resolve({ status: 0, ms: Number(process.hrtime.bigint() - started) / 1e6 }));
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
}

async function register(i) {
  const r = await call({
    method: "POST",
    path: "/api/auth/register",
    body: { email: `faults${i}@example.com`, password: "faults bench password" },
    agent: false,
  });
  if (r.status !== 201) throw new Error(`register ${i}: ${r.status} ${r.text}`);
  return String(r.headers["set-cookie"]).split(";")[0];
}

const rss = () => {
  const status = readFileSync(`/proc/${pidText}/status`, "utf8");
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024; // MB
};

const cookies = [];
for (let i = 0; i < SESSIONS; i++) cookies.push(await register(i));
const writerCookie = await register("writer");

let running = true;
const stats = { streamOpens: 0, streamRefused: 0, streamClosed: 0, open: 0, peakOpen: 0 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One event stream that comes back when it ends, after Retry-After (refused) or a second.
async function stream(i) {
  const localAddress = `127.0.0.${2 + (i % STREAM_ADDRESSES)}`;
  const cookie = cookies[i % SESSIONS];
  while (running) {
    const wait = await new Promise((resolve) => {
      const req = http.request(
        {
          host: base.hostname,
          port: base.port,
          path: "/api/events",
          headers: { cookie, accept: "text/event-stream" },
          agent: false,
          localAddress,
        },
        (res) => {
          if (res.statusCode !== 200) {
            stats.streamRefused++;
            res.resume();
            res.on("end", () => resolve(Number(res.headers["retry-after"] ?? 1) * 1000));
            return;
          }
          stats.streamOpens++;
          stats.open++;
          stats.peakOpen = Math.max(stats.peakOpen, stats.open);
          res.on("data", () => {});
          const done = () => {
            stats.open--;
            stats.streamClosed++;
            resolve(1000);
          };
          res.on("end", done);
          res.on("error", done);
          stopStreams.push(() => req.destroy());
        },
      );
      req.on("error", () => {
        stats.streamRefused++;
        resolve(1000);
      });
      req.end();
    });
    if (running) await sleep(wait);
  }
}
const stopStreams = [];

const writes = { ok: 0, failed: 0, ms: [] };
async function writer(w) {
  const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
  let n = 0;
  while (running) {
    const r = await call({
      method: "PUT",
      path: `/api/preferences/bench-${w}`,
      body: { value: n++ },
      cookie: writerCookie,
      agent,
    });
    if (r.status === 200) {
      writes.ok++;
      writes.ms.push(r.ms);
    } else {
      writes.failed++;
      await sleep(50);
    }
  }
  agent.destroy();
}

const health = { ms: [], failed: 0 };
const memory = [];
async function probe() {
  const started = Date.now();
  let tick = 0;
  while (running) {
    const r = await call({ path: "/api/health", agent: false, timeout: 5000 });
    if (r.status === 200) health.ms.push(r.ms);
    else health.failed++;
    if (tick++ % 10 === 0) memory.push({ t: (Date.now() - started) / 1000, mb: rss() });
    await sleep(100);
  }
}

const tasks = [];
for (let i = 0; i < STREAMS; i++) tasks.push(stream(i));
for (let w = 0; w < WRITERS; w++) tasks.push(writer(w));
tasks.push(probe());
await sleep(seconds * 1000);
running = false;
for (const stop of stopStreams) stop();
await Promise.all(tasks);

const pct = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))] : null;
};
const tenth = Math.max(1, Math.floor(memory.length / 6));
const avg = (xs) => xs.reduce((a, b) => a + b.mb, 0) / xs.length;
console.log(
  JSON.stringify({
    seconds,
    health: {
      probes: health.ms.length + health.failed,
      failed: health.failed,
      p50: pct(health.ms, 50),
      p99: pct(health.ms, 99),
      max: pct(health.ms, 100),
    },
    writes: { ok: writes.ok, failed: writes.failed, perSecond: writes.ok / seconds, p99: pct(writes.ms, 99) },
    streams: stats,
    memoryMb: {
      firstSixth: avg(memory.slice(0, tenth)),
      lastSixth: avg(memory.slice(-tenth)),
      peak: Math.max(...memory.map((m) => m.mb)),
    },
  }),
);
