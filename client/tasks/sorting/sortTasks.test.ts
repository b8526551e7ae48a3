import { describe, expect, it } from "vitest";
import {
  resolveSortMode,
  SORT_MODES,
  SORT_OPTIONS,
  DEFAULT_SORT,
  type SortMode,
} from "./sortModes";
import { sortTaskTree, sortTasks, type SortableTask } from "./sortTasks";

interface T extends SortableTask {
  id: string;
  children: T[];
}

let seq = 0;
function task(id: string, fields: Partial<T> = {}): T {
  seq += 1;
  return {
    id,
    position: seq,
    createdAt: "2026-07-01T10:00:00.000Z",
    updatedAt: "2026-07-01T10:00:00.000Z",
    effort: null,
    priority: 0,
    children: [],
    ...fields,
  };
}

const ids = (tasks: readonly T[]) => tasks.map((t) => t.id);

describe("sort modes", () => {
  it("offers the modes in menu order with their labels", () => {
    expect(SORT_OPTIONS.map((o) => `${o.value}=${o.label}`)).toEqual([
      "modified-desc=Last modified (newest)",
      "modified-asc=Last modified (oldest)",
      "created-desc=Date created (newest)",
      "created-asc=Date created (oldest)",
      "manual=Manual order",
      "priority-desc=Priority (high → low)",
      "priority-asc=Priority (low → high)",
      "effort-asc=Time estimate ↑",
      "effort-desc=Time estimate ↓",
    ]);
    expect(SORT_MODES).toHaveLength(9);
    expect(DEFAULT_SORT).toBe("modified-desc");
  });

  it.each<[string, unknown[], SortMode]>([
    ["unknown address value, valid saved view", ["bogus", "created-asc"], "created-asc"],
    ["everything unknown", ["bogus", 42, null, undefined], "modified-desc"],
    ["first valid source wins", ["manual", "effort-asc"], "manual"],
    ["no sources", [], "modified-desc"],
  ])("resolves a sort value: %s", (_name, sources, expected) => {
    expect(resolveSortMode(...sources)).toBe(expected);
  });
});

describe("sortTasks comparator chains", () => {
  it("priority-asc puts prioritised tasks first, unprioritised by position", () => {
    const input = [
      task("a", { position: 1, priority: 0 }),
      task("b", { position: 2, priority: 1 }),
      task("c", { position: 3, priority: 3 }),
      task("d", { position: 4, priority: 0 }),
    ];
    expect(ids(sortTasks(input, "priority-asc"))).toEqual(["b", "c", "a", "d"]);
  });

  it("priority-desc ranks high first, ties and zeros by position, odd values as none", () => {
    const input = [
      task("none-late", { position: 9, priority: undefined }),
      task("low", { position: 5, priority: 1 }),
      task("high-late", { position: 8, priority: 3 }),
      task("seven", { position: 2, priority: 7 }),
      task("high-early", { position: 3, priority: 3 }),
      task("none-early", { position: 1, priority: null }),
    ];
    expect(ids(sortTasks(input, "priority-desc"))).toEqual([
      "high-early",
      "high-late",
      "low",
      "none-early",
      "seven",
      "none-late",
    ]);
  });

  it("effort-desc puts estimates first and the rest by position", () => {
    const input = [
      task("n1", { position: 1, effort: null }),
      task("e30", { position: 2, effort: 30 }),
      task("e90", { position: 3, effort: 90 }),
      task("n2", { position: 4, effort: null }),
    ];
    expect(ids(sortTasks(input, "effort-desc"))).toEqual(["e90", "e30", "n1", "n2"]);
  });

  it("effort-asc counts 0 as an estimate and keeps equal estimates in input order", () => {
    const input = [
      task("none", { position: 0, effort: undefined }),
      task("ten-b", { position: 9, effort: 10 }),
      task("zero", { position: 5, effort: 0 }),
      task("ten-a", { position: 1, effort: 10 }),
    ];
    // No position tie-break for equal estimates: ten-b came first in the input.
    expect(ids(sortTasks(input, "effort-asc"))).toEqual(["zero", "ten-b", "ten-a", "none"]);
  });

  it.each<[SortMode, string[]]>([
    ["modified-desc", ["new", "same-1", "same-2", "old"]],
    ["modified-asc", ["old", "same-1", "same-2", "new"]],
  ])("%s breaks equal updatedAt by position", (mode, expected) => {
    const input = [
      task("same-2", { position: 2, updatedAt: "2026-07-02T00:00:00.000Z" }),
      task("old", { position: 0, updatedAt: "2026-06-01T00:00:00.000Z" }),
      task("new", { position: 3, updatedAt: "2026-07-03T00:00:00.000Z" }),
      task("same-1", { position: 1, updatedAt: "2026-07-02T00:00:00.000Z" }),
    ];
    expect(ids(sortTasks(input, mode))).toEqual(expected);
  });

  it.each<[SortMode, string[]]>([
    ["created-desc", ["c3", "c2", "c1"]],
    ["created-asc", ["c1", "c2", "c3"]],
  ])("%s orders by creation", (mode, expected) => {
    const input = [
      task("c2", { createdAt: "2026-07-02T00:00:00.000Z" }),
      task("c3", { createdAt: "2026-07-03T00:00:00.000Z" }),
      task("c1", { createdAt: "2026-07-01T00:00:00.000Z" }),
    ];
    expect(ids(sortTasks(input, mode))).toEqual(expected);
  });

  it("manual returns the input list itself", () => {
    const input = [task("b", { position: 2 }), task("a", { position: 1 })];
    expect(sortTasks(input, "manual")).toBe(input);
  });

  it("never changes its input", () => {
    const input = [task("b", { position: 2 }), task("a", { position: 1 })];
    const copy = [...input];
    sortTasks(input, "priority-desc");
    expect(input).toEqual(copy);
  });
});

describe("sortTaskTree", () => {
  const forest = () => [
    task("p2", {
      createdAt: "2026-07-02T00:00:00.000Z",
      children: [
        task("p2-c3", { createdAt: "2026-07-09T00:00:00.000Z" }),
        task("p2-c1", {
          createdAt: "2026-07-03T00:00:00.000Z",
          children: [
            task("g2", { createdAt: "2026-07-05T00:00:00.000Z" }),
            task("g1", { createdAt: "2026-07-04T00:00:00.000Z" }),
          ],
        }),
      ],
    }),
    task("p1", {
      createdAt: "2026-07-01T00:00:00.000Z",
      children: [task("p1-c1", { createdAt: "2026-07-20T00:00:00.000Z" })],
    }),
  ];

  function shape(nodes: readonly T[]): unknown[] {
    return nodes.map((n) => (n.children.length ? { [n.id]: shape(n.children) } : n.id));
  }

  it("created-asc sorts every level and keeps subtasks under their parent", () => {
    expect(shape(sortTaskTree(forest(), "created-asc"))).toEqual([
      { p1: ["p1-c1"] },
      { p2: [{ "p2-c1": ["g1", "g2"] }, "p2-c3"] },
    ]);
  });

  it("copies nodes instead of changing the input", () => {
    const input = forest();
    const before = JSON.stringify(input);
    const out = sortTaskTree(input, "created-desc");
    expect(JSON.stringify(input)).toBe(before);
    expect(out[0]).not.toBe(input[0]);
  });

  it("manual returns the forest unchanged", () => {
    const input = forest();
    expect(sortTaskTree(input, "manual")).toBe(input);
  });
});
