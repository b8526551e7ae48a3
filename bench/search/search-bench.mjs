// Types queries letter by letter against a running service and times every prefix's suggestions
// and results (see run.sh). Usage: node search-bench.mjs ORIGIN COOKIE LABEL
import http from "node:http";

const [origin, cookie, label] = process.argv.slice(2);
const repeats = Number(process.env.BENCH_REPEATS ?? 5);
const QUERIES = [
  "meeting",
  "budget review",
  "cafe",
  "plan offsite",
  "invoice client",
  "creme brulee",
  "groceries",
  "deploy server",
  "#team",
  "zoe",
];

const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
let unique = 0;

function get(path) {
  return new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    const request = http.get(
      `${origin}${path}`,
      { agent, headers: { cookie } },
      (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => {
          const ms = Number(process.hrtime.bigint() - started) / 1e6;
          if (response.statusCode !== 200) {
            reject(
              new Error(
                `${path}: ${response.statusCode} ${Buffer.concat(chunks)}`,
              ),
            );
            return;
          }
          resolve({
            ms,
            body: JSON.parse(Buffer.concat(chunks).toString("utf8")),
          });
        });
      },
    );
    request.on("error", reject);
  });
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[
    Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))
  ];
};
const summary = (values) =>
  `p50 ${percentile(values, 50).toFixed(2)} ms, p95 ${percentile(values, 95).toFixed(2)} ms, ` +
  `p99 ${percentile(values, 99).toFixed(2)} ms (${values.length} requests)`;

const prefixes = [];
for (const query of QUERIES) {
  for (let end = 1; end <= query.length; end++) {
    const prefix = query.slice(0, end);
    if (/[a-z]$/i.test(prefix)) prefixes.push(prefix);
  }
}

// Warm-up: the first pass reads the index into the page cache.
for (const prefix of prefixes) {
  await get(
    `/api/search/suggest?q=${encodeURIComponent(prefix)}&n=${unique++}`,
  );
}

const times = { suggest: [], results: [] };
const byLength = { suggest: new Map(), results: new Map() };
let found = 0;
for (let round = 0; round < repeats; round++) {
  for (const prefix of prefixes) {
    const q = encodeURIComponent(prefix);
    const length = Math.min(prefix.replace(/^#/, "").length, 3);
    for (const endpoint of ["suggest", "results"]) {
      const { ms, body } = await get(
        `/api/search/${endpoint}?q=${q}&n=${unique++}`,
      );
      times[endpoint].push(ms);
      const list = byLength[endpoint].get(length) ?? [];
      list.push(ms);
      byLength[endpoint].set(length, list);
      if (endpoint === "results" && round === 0)
        found += body.tasks.length + body.notes.length;
    }
  }
}

console.log(
  `${label}: ${prefixes.length} typed prefixes of ${QUERIES.length} queries × ${repeats}`,
);
for (const endpoint of ["suggest", "results"]) {
  console.log(`  GET /api/search/${endpoint}: ${summary(times[endpoint])}`);
  for (const [length, values] of [...byLength[endpoint]].sort(
    (a, b) => a[0] - b[0],
  )) {
    const name =
      length === 3
        ? "3+ letters"
        : `${length} letter${length === 1 ? "" : "s"}`;
    console.log(`    ${name}: ${summary(values)}`);
  }
}
console.log(
  `  results per prefix (tasks + notes, at most 80): ${(found / prefixes.length).toFixed(1)}`,
);
agent.destroy();
