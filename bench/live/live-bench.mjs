// Live updates between two browsers on one account, against the local reference service with
// the built interface: for each of WRITES task creations made in one window, the time from the
// write leaving that window until the other window starts refetching its list (the service's
// change event, heard on the second window's stream, coalesced for 120 ms, then invalidating the
// list). Both windows run on this machine, so their clocks agree. Figures: p50, p90, p99, max;
// to stdout and bench/results/live.json.

import { mkdir, writeFile } from "node:fs/promises";
import { launchChromium } from "../../e2e/lib/chromium.mjs";
import { CLIENT_DIST, startService } from "../../e2e/lib/service.mjs";

const WRITES = Number(process.env.LIVE_BENCH_WRITES ?? 200);
const PASSWORD = "correct horse battery";

const percentile = (sorted, p) =>
  sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];

async function call(page, method, path, body) {
  return page.evaluate(
    async ([m, p, b]) => {
      const res = await fetch(`/api${p}`, {
        method: m,
        headers: {
          "x-client-id": "live-bench",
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

async function signIn(page, origin, email, register) {
  await page.goto(`${origin}/`);
  await call(page, "POST", register ? "/auth/register" : "/auth/login", {
    email,
    password: PASSWORD,
  });
}

const service = await startService({ web: CLIENT_DIST, args: ["--access-log", "off"] });
const writer = await launchChromium();
const reader = await launchChromium();
try {
  const email = `live-bench-${Date.now()}@example.com`;
  await signIn(writer.page, service.origin, email, true);
  await signIn(reader.page, service.origin, email, false);
  const list = await call(writer.page, "POST", "/lists", { name: "Bench" });

  // The reader notes when each request for a list tree starts.
  await reader.context.addInitScript(() => {
    window.__treeFetches = [];
    const original = window.fetch.bind(window);
    window.fetch = (input, init) => {
      const url = typeof input === "string" ? input : input.url;
      if (url.includes("/api/tasks/tree")) window.__treeFetches.push(Date.now());
      return original(input, init);
    };
  });
  await reader.page.goto(`${service.origin}/lists/${list.id}`);
  await reader.page.getByRole("heading", { name: "Bench", level: 1 }).waitFor();
  // Its stream is open once a change made elsewhere reaches it.
  await call(writer.page, "POST", "/tasks", { title: "warm-up", listId: list.id });
  await reader.page.locator(".lv-title__text", { hasText: "warm-up" }).waitFor();

  const latencies = [];
  for (let i = 0; i < WRITES; i++) {
    const seen = await reader.page.evaluate(() => window.__treeFetches.length);
    const sentAt = await writer.page.evaluate(
      async ([listId, n]) => {
        const at = Date.now();
        await fetch("/api/tasks", {
          method: "POST",
          headers: { "content-type": "application/json", "x-client-id": "live-bench-writer" },
          body: JSON.stringify({ title: `write ${n}`, listId }),
        });
        return at;
      },
      [list.id, i],
    );
    const startedAt = await reader.page.evaluate(
      (count) =>
        new Promise((resolve, reject) => {
          const deadline = Date.now() + 10_000;
          const look = () => {
            if (window.__treeFetches.length > count) resolve(window.__treeFetches[count]);
            else if (Date.now() > deadline) reject(new Error("no refetch within 10 s"));
            else setTimeout(look, 2);
          };
          look();
        }),
      seen,
    );
    latencies.push(startedAt - sentAt);
  }

  const sorted = [...latencies].sort((a, b) => a - b);
  const figures = {
    writes: WRITES,
    p50_ms: percentile(sorted, 50),
    p90_ms: percentile(sorted, 90),
    p99_ms: percentile(sorted, 99),
    max_ms: sorted.at(-1),
    min_ms: sorted[0],
  };
  console.log(
    `live: write in one browser → refetch start in the other, ${WRITES} writes: ` +
      `p50 ${figures.p50_ms} ms, p90 ${figures.p90_ms} ms, p99 ${figures.p99_ms} ms ` +
      `(min ${figures.min_ms}, max ${figures.max_ms}; 120 ms of it is the coalescing window)`,
  );
  await mkdir("bench/results", { recursive: true });
  await writeFile("bench/results/live.json", JSON.stringify(figures, null, 2) + "\n");
} finally {
  await reader.close();
  await writer.close();
  await service.stop();
}
