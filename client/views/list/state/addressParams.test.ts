import { describe, expect, test } from "vitest";
import { hasParam, readListParams, withListParam, type ListPageParams } from "./addressParams";

const DEFAULTS: ListPageParams = {
  view: "list",
  scope: "list",
  sort: "modified-desc",
  completed: false,
  hidden: false,
  groupby: "none",
  group: "status",
  density: "normal",
};

describe("readListParams", () => {
  test("no parameters read as the defaults", () => {
    expect(readListParams("", DEFAULTS)).toEqual(DEFAULTS);
  });

  test.each([
    ["?view=board", { view: "board" }],
    ["?view=table", {}],
    ["?scope=nested", { scope: "nested" }],
    ["?scope=all", {}],
    ["?sort=manual", { sort: "manual" }],
    ["?sort=whatever", {}],
    ["?completed=1&hidden=1", { completed: true, hidden: true }],
    ["?completed=true", {}],
    ["?groupby=date", { groupby: "date" }],
    ["?groupby=list", {}],
    ["?group=status_swimlane&density=compact", { group: "status_swimlane", density: "compact" }],
  ] as const)("%s", (search, changes) => {
    expect(readListParams(search, DEFAULTS)).toEqual({ ...DEFAULTS, ...changes });
  });

  test("an explicit 0 overrides a saved true", () => {
    expect(readListParams("?completed=0", { ...DEFAULTS, completed: true }).completed).toBe(false);
  });
});

describe("withListParam", () => {
  test.each([
    ["", "sort", "manual", "modified-desc", "?sort=manual"],
    ["?sort=manual", "sort", "modified-desc", "modified-desc", ""],
    ["?task=t1", "completed", true, false, "?task=t1&completed=1"],
    ["?task=t1&completed=1", "completed", false, false, "?task=t1"],
    ["?completed=1", "completed", false, true, "?completed=0"],
    ["?view=board&sort=manual", "view", "list", "list", "?sort=manual"],
  ] as const)("%s + %s=%s (default %s) → %s", (search, name, value, fallback, expected) => {
    expect(withListParam(search, name, value as never, fallback as never)).toBe(expected);
  });

  test("two changes in a row both stick", () => {
    const first = withListParam("", "sort", "manual", "modified-desc");
    expect(withListParam(first, "groupby", "date", "none")).toBe("?sort=manual&groupby=date");
  });
});

test("hasParam", () => {
  expect(hasParam("?view=list", "view")).toBe(true);
  expect(hasParam("?sort=manual", "view")).toBe(false);
});
