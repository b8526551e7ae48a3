import { expect, it } from "vitest";
import { describeInTimeZones } from "../testing/timeZones";
import {
  parseQuickAdd,
  quickAddLists,
  removeChipFromTitle,
  type QuickAddCtx,
  type QuickAddList,
} from "./parseQuickAdd";
import table from "./quickAddCases.json";

// Local calendar values, read in whatever zone the block runs in.
type Local = [year: number, month: number, day: number, hours: number, minutes: number];
const at = ([y, mo, d, h, mi]: Local) => new Date(y, mo - 1, d, h, mi).toISOString();

const WORK: QuickAddList = { id: "list-work", name: "Work" };

interface Case {
  text: string;
  now?: Local;
  lists?: QuickAddList[];
  labels?: string[];
  title: string;
  due?: Local;
  chips?: string[];
  fields?: Record<string, unknown>;
}

// The table the service's parser is held to as well (domain/quick_add_test.cpp).
const TABLE = table as unknown as { defaultNow: Local; cases: Case[] };
const WED = TABLE.defaultNow;
const CASES = TABLE.cases;

function label(c: Case): string {
  return c.now ? `${c.text} (now ${c.now.slice(0, 3).join("-")})` : c.text;
}

describeInTimeZones("parseQuickAdd", () => {
  it.each(CASES.map((c) => [label(c), c] as const))("%s", (_name, c) => {
    const ctx: QuickAddCtx = {
      lists: c.lists ?? [],
      labels: c.labels ?? [],
      now: new Date(...((c.now ?? WED).map((v, i) => (i === 1 ? v - 1 : v)) as Local)),
    };
    const parse = parseQuickAdd(c.text, ctx);
    expect(parse.cleanTitle).toBe(c.title);
    expect(parse.fields.dueAt).toBe(c.due ? at(c.due) : undefined);
    if (c.chips) expect(parse.chips.map((x) => `${x.kind}:${x.label}`)).toEqual(c.chips);
    expect(parse.matched).toBe(parse.chips.length > 0);
    for (const [key, value] of Object.entries(c.fields ?? {})) {
      expect(parse.fields[key as keyof typeof parse.fields]).toEqual(value);
    }
    const detected = Object.keys(parse.fields).sort();
    const expectedKeys = Object.keys({ ...c.fields, ...(c.due ? { dueAt: 1 } : {}) }).sort();
    expect(detected).toEqual(expectedKeys);
  });
});

describeInTimeZones("chips", () => {
  const now = () => new Date(2026, 6, 15, 10, 0);

  it("carry icons, levels and tags, and a due chip holds date and time ranges in order", () => {
    const text = "9am Email #Ops tomorrow !p1 ~20m";
    const { chips } = parseQuickAdd(text, { lists: [], labels: [], now: now() });
    expect(chips.map((c) => [c.kind, c.icon, c.priority, c.tag])).toEqual([
      ["due", "calendar", undefined, undefined],
      ["label", "tag", undefined, "Ops"],
      ["priority", "flag", 1, undefined],
      ["effort", "clock", undefined, undefined],
    ]);
    expect(chips[0].ranges.map(([s, e]) => text.slice(s, e))).toEqual(["9am", "tomorrow"]);
  });

  it.each([
    ["due", "Email Sam #work !p2 ~30m"],
    ["list", "Email Sam tomorrow 3pm !p2 ~30m"],
    ["priority", "Email Sam tomorrow 3pm #work ~30m"],
    ["effort", "Email Sam tomorrow 3pm #work !p2"],
  ])("removing the %s chip cuts only its tokens", (kind, expected) => {
    const text = "Email Sam tomorrow 3pm #work !p2 ~30m";
    const { chips } = parseQuickAdd(text, { lists: [WORK], labels: [], now: now() });
    expect(
      removeChipFromTitle(
        text,
        chips.find((c) => c.kind === kind)!,
      ),
    ).toBe(expected);
  });
});

it("offers writable non-folder lists depth-first", () => {
  const node = (
    id: string,
    isFolder: boolean,
    access: "owner" | "write" | "read",
    children = [] as never[],
  ) => ({
    id,
    name: id.toUpperCase(),
    isFolder,
    access,
    children,
  });
  const tree = [
    node("folder", true, "owner", [
      node("a", false, "owner"),
      node("ro", false, "read"),
    ] as never[]),
    node("b", false, "write", [node("b1", false, "owner")] as never[]),
  ];
  expect(quickAddLists(tree).map((l) => l.id)).toEqual(["a", "b", "b1"]);
});
