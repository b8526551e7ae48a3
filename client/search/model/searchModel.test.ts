import { beforeEach, describe, expect, test } from "vitest";
import { nextIndex, previousIndex } from "./cursor";
import { highlightParts } from "./highlight";
import { RECENTS_KEY, readRecents, storeRecents, withRecent } from "./recentSearches";

describe("recent searches", () => {
  beforeEach(() => localStorage.clear());

  test("a term is trimmed and put first, replacing any other spelling of it", () => {
    expect(withRecent([], "  plan ")).toEqual(["plan"]);
    expect(withRecent(["plan", "notes"], "Plan")).toEqual(["Plan", "notes"]);
    expect(withRecent(["plan"], "   ")).toEqual(["plan"]);
  });

  test("nine searches keep the eight most recent", () => {
    let recents: string[] = [];
    for (let i = 1; i <= 9; i++) recents = withRecent(recents, `term ${i}`);
    expect(recents).toEqual([
      "term 9",
      "term 8",
      "term 7",
      "term 6",
      "term 5",
      "term 4",
      "term 3",
      "term 2",
    ]);
  });

  test.each([
    ["not json", []],
    ['{"a":1}', []],
    ['["a", 2, null, "b"]', ["a", "b"]],
  ])("the stored %s reads as %o", (raw, expected) => {
    localStorage.setItem(RECENTS_KEY, raw);
    expect(readRecents()).toEqual(expected);
  });

  test("what is stored reads back", () => {
    storeRecents(["x", "y"]);
    expect(readRecents()).toEqual(["x", "y"]);
  });
});

describe("highlighting", () => {
  const marked = (text: string, q: string) =>
    highlightParts(text, q)
      .filter((p) => p.match)
      .map((p) => p.text);

  test("every occurrence, without regard to case", () => {
    expect(marked("Plan the PLAN, planned", "plan")).toEqual(["Plan", "PLAN", "plan"]);
  });

  test("the query is plain text", () => {
    expect(marked("Learn c++ and c#", "c++")).toEqual(["c++"]);
    expect(marked("a.b and axb", "a.b")).toEqual(["a.b"]);
    expect(marked("(x) [y]", "(x)")).toEqual(["(x)"]);
  });

  test("the parts spell the text again", () => {
    const parts = highlightParts("Meet Ana at noon", " an ");
    expect(parts.map((p) => p.text).join("")).toBe("Meet Ana at noon");
    expect(highlightParts("text", "")).toEqual([{ text: "text", match: false }]);
  });
});

test("the highlight wraps at both ends", () => {
  expect(nextIndex(null, 3)).toBe(0);
  expect(nextIndex(2, 3)).toBe(0);
  expect(previousIndex(null, 3)).toBe(2);
  expect(previousIndex(0, 3)).toBe(2);
  expect(previousIndex(2, 3)).toBe(1);
  expect(nextIndex(null, 0)).toBeNull();
});
