import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const pushed: Array<[string, unknown]> = [];
vi.mock("../../../services/settings", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../../../services/settings")>();
  return {
    ...actual,
    pushServerPref: (key: string, value: unknown) => pushed.push([key, value]),
    registerServerPref: vi.fn(),
  };
});

import {
  FOLDER_COLLAPSED_KEY,
  isFolderCollapsed,
  mergeServerCollapsed,
  parseCollapsed,
  reloadFolderCollapseForTest,
  saveFolderCollapsed,
  subscribeFolderCollapse,
} from "./folderCollapse";

const stored = () => JSON.parse(localStorage.getItem(FOLDER_COLLAPSED_KEY) ?? "null");

beforeEach(() => {
  localStorage.clear();
  pushed.length = 0;
  reloadFolderCollapseForTest();
});
afterEach(() => vi.restoreAllMocks());

describe("parseCollapsed", () => {
  it.each([
    [{ a: true, b: false, c: "true", d: 1, e: null }, { a: true }],
    [[true], {}],
    ["a", {}],
    [null, {}],
  ])("%j → %j", (value, expected) => {
    expect(parseCollapsed(value)).toEqual(expected);
  });
});

describe("saveFolderCollapsed", () => {
  it("stores collapsing, removes on expanding, and pushes each change", () => {
    saveFolderCollapsed("f", true);
    expect(isFolderCollapsed("f")).toBe(true);
    expect(stored()).toEqual({ f: true });
    saveFolderCollapsed("g", true);
    saveFolderCollapsed("f", false);
    expect(isFolderCollapsed("f")).toBe(false);
    expect(stored()).toEqual({ g: true });
    expect(pushed).toEqual([
      [FOLDER_COLLAPSED_KEY, { f: true }],
      [FOLDER_COLLAPSED_KEY, { f: true, g: true }],
      [FOLDER_COLLAPSED_KEY, { g: true }],
    ]);
  });

  it("does nothing for an unchanged value (expanding a folder never saved included)", () => {
    const heard = vi.fn();
    const stop = subscribeFolderCollapse(heard);
    saveFolderCollapsed("never", false);
    saveFolderCollapsed("f", true);
    saveFolderCollapsed("f", true);
    stop();
    expect(heard).toHaveBeenCalledTimes(1);
    expect(pushed).toHaveLength(1);
  });

  it("keeps the value in memory when the store refuses it", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    saveFolderCollapsed("f", true);
    expect(isFolderCollapsed("f")).toBe(true);
  });
});

describe("loading and the service's value", () => {
  it("loads only true values; a corrupt record reads as nothing collapsed", () => {
    localStorage.setItem(FOLDER_COLLAPSED_KEY, JSON.stringify({ a: true, b: "yes" }));
    reloadFolderCollapseForTest();
    expect([isFolderCollapsed("a"), isFolderCollapsed("b")]).toEqual([true, false]);
    localStorage.setItem(FOLDER_COLLAPSED_KEY, "{not json");
    reloadFolderCollapseForTest();
    expect(isFolderCollapsed("a")).toBe(false);
  });

  it("merges the service's collapsed folders without expanding any, and does not push", () => {
    saveFolderCollapsed("local", true);
    pushed.length = 0;
    mergeServerCollapsed({ remote: true, local: false, other: "x" });
    expect(isFolderCollapsed("local")).toBe(true);
    expect(isFolderCollapsed("remote")).toBe(true);
    expect(isFolderCollapsed("other")).toBe(false);
    expect(stored()).toEqual({ local: true, remote: true });
    expect(pushed).toEqual([]);
  });
});
