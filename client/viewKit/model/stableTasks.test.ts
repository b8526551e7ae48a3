import { describe, expect, test } from "vitest";
import { node } from "../testing/records";
import { StableTasks, sameTaskFields } from "./stableTasks";

describe("sameTaskFields", () => {
  const a = node("a", {
    contextTags: ["x"],
    recurrence: { mode: "fixed", freq: "week", interval: 1 },
  });
  test.each([
    ["a copy", { ...a }, true],
    ["other children only", { ...a, children: [node("c")] }, true],
    ["equal labels in a new array", { ...a, contextTags: ["x"] }, true],
    [
      "equal rule in a new object",
      { ...a, recurrence: { mode: "fixed", freq: "week", interval: 1 } },
      true,
    ],
    ["another title", { ...a, title: "other" }, false],
    ["completed", { ...a, completedAt: "2026-01-01T00:00:00.000Z" }, false],
    ["another label", { ...a, contextTags: ["y"] }, false],
    ["another interval", { ...a, recurrence: { mode: "fixed", freq: "week", interval: 2 } }, false],
    ["an extra key", { ...a, extra: 1 }, false],
  ] as const)("%s → %s", (_name, other, same) => {
    expect(sameTaskFields(a, other as typeof a)).toBe(same);
  });
});

describe("StableTasks", () => {
  test("keeps the earlier record while unchanged and swaps it when changed", () => {
    const stable = new StableTasks<ReturnType<typeof node>>();
    const a = node("a");
    const b = node("b");
    stable.begin();
    expect(stable.get(a)).toBe(a);
    expect(stable.get(b)).toBe(b);

    stable.begin();
    expect(stable.get({ ...a })).toBe(a);
    const renamed = { ...b, title: "renamed" };
    expect(stable.get(renamed)).toBe(renamed);

    stable.begin();
    expect(stable.get({ ...renamed })).toBe(renamed);
  });

  test("forgets tasks not seen in the last pass", () => {
    const stable = new StableTasks<ReturnType<typeof node>>();
    const a = node("a");
    stable.begin();
    stable.get(a);
    stable.begin();
    stable.begin();
    const copy = { ...a };
    expect(stable.get(copy)).toBe(copy);
  });
});
