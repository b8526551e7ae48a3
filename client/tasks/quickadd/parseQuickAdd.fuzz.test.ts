import { expect, it } from "vitest";
import { seededRandom } from "../sorting/testForest";
import type { TextRange } from "./claims";
import { parseNaturalDate } from "./dueGrammar";
import { parseQuickAdd, type QuickAddCtx, type QuickAddParse } from "./parseQuickAdd";

// Fragments of the grammar, near misses and plain noise, so random lines hit every path.
const FRAGMENTS = [
  "Email",
  "Sam",
  "tom",
  "Tom",
  "tomorrow",
  "tmrw",
  "today",
  "tonight",
  "tonite",
  "next",
  "week",
  "month",
  "in",
  "3",
  "0",
  "99999999",
  "days",
  "weeks",
  "months",
  "weekend",
  "this",
  "fri",
  "sun",
  "weds",
  "thurs",
  "at",
  "At",
  "3pm",
  "3",
  "pm",
  "12am",
  "13pm",
  "9:30",
  "24:00",
  "7:5",
  "noon",
  "midday",
  "midnight",
  "!p2",
  "p3",
  "P1",
  "p23",
  "!p",
  "~30m",
  "~1h30m",
  "~1.5h",
  "~0",
  "~",
  "~90",
  "~2h30",
  "~5mo",
  "#work",
  "#Home",
  "#WORK",
  "#日本",
  "#-x",
  "#",
  "@home",
  "@",
  "@Home",
  "bob@x.com",
  "a#b",
  "thus",
  "in 3 days",
  "next  week",
  "😀",
  "é",
  "e\u0301",
  "\u00a0",
];
const NOISE = [..."abcxyz0123456789 \t\n#@~!:.-_,;()[]😀ßİ\u0301\u2003"];
const SEPARATORS = [" ", " ", " ", "", "  ", "\t", "\n", "\u00a0", ","];

function randomLine(rand: () => number): string {
  const parts: string[] = [];
  const count = Math.floor(rand() * 12);
  for (let i = 0; i < count; i += 1) {
    if (rand() < 0.8) parts.push(FRAGMENTS[Math.floor(rand() * FRAGMENTS.length)]);
    else {
      const n = 1 + Math.floor(rand() * 6);
      let s = "";
      for (let j = 0; j < n; j += 1) s += NOISE[Math.floor(rand() * NOISE.length)];
      parts.push(s);
    }
    parts.push(SEPARATORS[Math.floor(rand() * SEPARATORS.length)]);
  }
  return parts.join("");
}

const ISO = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

/** Every way a parse could be inconsistent with its text; empty when it is sound. */
function problems(text: string, parse: QuickAddParse): string[] {
  const out: string[] = [];
  const ranges: TextRange[] = parse.chips.flatMap((c) => c.ranges);
  const sorted = [...ranges].sort((a, b) => a[0] - b[0]);
  sorted.forEach(([s, e], i) => {
    if (!(s >= 0 && s < e && e <= text.length)) out.push(`bad range ${s}-${e}`);
    if (s > 0 && !/\s/.test(text[s - 1])) out.push(`token at ${s} does not start a word`);
    if (i > 0 && sorted[i - 1][1] > s) out.push(`ranges overlap at ${s}`);
  });
  for (let i = 1; i < parse.chips.length; i += 1)
    if (parse.chips[i - 1].ranges[0][0] > parse.chips[i].ranges[0][0])
      out.push("chips out of order");

  // The title is exactly the characters no chip consumed, with whitespace runs collapsed: no
  // consumed token (nor any part of one) reaches it.
  const consumed = new Uint8Array(text.length);
  for (const [s, e] of ranges) consumed.fill(1, s, e);
  let kept = "";
  for (let i = 0; i < text.length; i += 1) if (!consumed[i]) kept += text[i];
  const expected = kept.replace(/\s+/g, (run) => (run.length > 1 ? " " : run)).trim();
  if (parse.cleanTitle !== expected) out.push(`title ${JSON.stringify(parse.cleanTitle)}`);
  // Cuts never split a character: no orphaned combining mark or half surrogate pair.
  for (const [, e] of ranges)
    if (e < text.length && /^[\p{M}\uDC00-\uDFFF]/u.test(text.slice(e, e + 1)))
      out.push(`cut at ${e} splits a character`);
  if (/\s{2}/.test(parse.cleanTitle) || parse.cleanTitle !== parse.cleanTitle.trim())
    out.push("title not tidy");

  const kinds = parse.chips.map((c) => c.kind);
  for (const kind of ["due", "list", "priority", "effort"] as const)
    if (kinds.filter((k) => k === kind).length > 1) out.push(`two ${kind} chips`);
  const f = parse.fields;
  if ((f.dueAt !== undefined) !== kinds.includes("due")) out.push("dueAt without chip");
  if (f.dueAt !== undefined && !ISO.test(f.dueAt)) out.push(`bad dueAt ${f.dueAt}`);
  if ((f.listId !== undefined) !== kinds.includes("list")) out.push("listId without chip");
  const priorityChip = parse.chips.find((c) => c.kind === "priority");
  if (f.priority !== priorityChip?.priority) out.push("priority differs from chip");
  if ((f.effort !== undefined) !== kinds.includes("effort")) out.push("effort without chip");
  if (f.effort !== undefined && !(Number.isSafeInteger(f.effort) && f.effort > 0))
    out.push(`bad effort ${f.effort}`);
  const tags = parse.chips.filter((c) => c.kind === "label").map((c) => c.tag);
  if ((f.contextTags ?? []).length !== tags.length) out.push("labels differ from chips");
  if (new Set((f.contextTags ?? []).map((t) => t.toLowerCase())).size !== tags.length)
    out.push("repeated label");
  if (parse.matched !== parse.chips.length > 0) out.push("matched flag wrong");
  return out;
}

it("parseQuickAdd holds its invariants over 100,000 random lines", () => {
  const rand = seededRandom(20260715);
  const ctx: QuickAddCtx = {
    lists: [
      { id: "w", name: "Work" },
      { id: "h", name: "home" },
    ],
    labels: ["@home", "Errands"],
    now: new Date(2026, 6, 15, 10, 0),
  };
  const failures: string[] = [];
  const seen = new Map<string, number>();
  for (let i = 0; i < 100_000 && failures.length < 5; i += 1) {
    const text = randomLine(rand);
    try {
      const parse = parseQuickAdd(text, ctx);
      for (const chip of parse.chips) {
        const key = chip.kind + (chip.ranges.length > 1 ? "+time" : "");
        seen.set(key, (seen.get(key) ?? 0) + 1);
      }
      const found = problems(text, parse);
      if (found.length) failures.push(`${JSON.stringify(text)}: ${found.join("; ")}`);
      parseNaturalDate(text, ctx.now);
    } catch (err) {
      failures.push(`${JSON.stringify(text)} threw ${String(err)}`);
    }
  }
  expect(failures).toEqual([]);
  // The lines reach every kind of chip, and due chips with separate date and time words.
  for (const key of ["due", "due+time", "list", "label", "priority", "effort"])
    expect(seen.get(key) ?? 0).toBeGreaterThan(1000);
}, 60_000);
