// Prints the benchmark figures from vitest's JSON output against the targets.
import { readFileSync } from "node:fs";

const [file] = process.argv.slice(2);
const data = JSON.parse(readFileSync(file, "utf8"));

const TARGETS = [
  { group: /sortTaskTree/, target: 30, per: 1, unit: "per sort" },
  { group: /parseQuickAdd/, name: /typing/, target: 1, per: 200, unit: "per keystroke" },
  { group: /parseQuickAdd/, name: /whole line/, target: 1, per: 1, unit: "per parse" },
];

const rows = [];
for (const fileEntry of data.files ?? []) {
  for (const group of fileEntry.groups ?? []) {
    for (const b of group.benchmarks ?? []) {
      const rule = TARGETS.find(
        (t) => t.group.test(group.fullName) && (!t.name || t.name.test(b.name)),
      );
      if (!rule) continue;
      const mean = b.mean / rule.per;
      const median = b.median / rule.per;
      const min = b.min / rule.per;
      const p99 = b.p99 / rule.per;
      rows.push({
        group: group.fullName.replace(/^.*> /, ""),
        name: b.name,
        mean,
        median,
        min,
        p99,
        unit: rule.unit,
        target: rule.target,
        ok: median < rule.target,
      });
    }
  }
}

const pad = (s, n) => String(s).padEnd(n);
// The median decides: on a shared machine the mean and the tail carry other processes' load.
const header = ["benchmark", "median ms", "mean ms", "min ms", "p99 ms", "target", "result"];
const widths = [66, 10, 9, 9, 9, 24, 6];
const line = (cells) => cells.map((c, i) => pad(c, widths[i])).join(" ");
console.log(line(header));
for (const r of rows) {
  console.log(
    line([
      `${r.group} — ${r.name}`,
      r.median.toFixed(3),
      r.mean.toFixed(3),
      r.min.toFixed(3),
      r.p99.toFixed(3),
      `< ${r.target} ms ${r.unit}`,
      r.ok ? "ok" : "OVER",
    ]),
  );
}
if (rows.length === 0) {
  console.error("no benchmark figures found");
  process.exit(1);
}
