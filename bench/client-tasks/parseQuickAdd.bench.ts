// parseQuickAdd as the composer runs it: once per keystroke, on a 200-character capture line.
import { bench, describe } from "vitest";
import { parseQuickAdd } from "../../client/tasks/quickadd/parseQuickAdd";

const lists = Array.from({ length: 200 }, (_, i) => ({ id: `l${i}`, name: `List ${i}` }));
lists.push({ id: "work", name: "Work" });
const labels = Array.from({ length: 300 }, (_, i) => `label-${i}`);
const ctx = { lists, labels, now: new Date(2026, 6, 15, 10, 0) };

const base =
  "Email Sam about the quarterly numbers tomorrow 3pm #work !p2 ~1h30m @finance and " +
  "ask whether the next week review can move to fri, then call Tom about the sun cream order " +
  "#errands @home in 3 days ";
const line = base.padEnd(200, "x").slice(0, 200);
const prefixes = Array.from({ length: line.length }, (_, i) => line.slice(0, i + 1));

describe("parseQuickAdd, 200-character line", () => {
  bench("whole line, one parse", () => {
    parseQuickAdd(line, ctx);
  });
  bench("typing it, a parse per keystroke", () => {
    for (const text of prefixes) parseQuickAdd(text, ctx);
  });
});
