import { beforeEach, describe, expect, test } from "vitest";
import {
  LIST_USAGE_KEY,
  getListUsage,
  recordListVisit,
  sanitiseListUsage,
} from "../../../viewKit/model/listUsage";
import {
  LIST_VIEW_PREFS_KEY,
  getListView,
  mergeServerViews,
  reloadListViewsForTests,
  saveListView,
  sanitiseViewModes,
} from "./viewModes";

beforeEach(() => {
  localStorage.clear();
  reloadListViewsForTests();
});

describe("remembered view modes", () => {
  test("a list without an entry reads as list", () => {
    expect(getListView("a")).toBe("list");
  });

  test("saving writes through and survives a reload of the store", () => {
    saveListView("a", "board");
    expect(JSON.parse(localStorage.getItem(LIST_VIEW_PREFS_KEY) ?? "{}")).toEqual({ a: "board" });
    reloadListViewsForTests();
    expect(getListView("a")).toBe("board");
  });

  test("saving an unchanged mode writes nothing", () => {
    saveListView("a", "board");
    localStorage.setItem(LIST_VIEW_PREFS_KEY, "sentinel");
    saveListView("a", "board");
    expect(localStorage.getItem(LIST_VIEW_PREFS_KEY)).toBe("sentinel");
  });

  test("entries with other values are dropped on load; unreadable reads as empty", () => {
    localStorage.setItem(LIST_VIEW_PREFS_KEY, JSON.stringify({ a: "gantt", b: "table", c: 1 }));
    expect(getListView("a")).toBe("gantt");
    expect(getListView("b")).toBe("list");
    localStorage.setItem(LIST_VIEW_PREFS_KEY, "{not json");
    reloadListViewsForTests();
    expect(getListView("a")).toBe("list");
  });

  test.each([
    [{ a: "board" }, {}, true, { a: "board" }],
    [{ a: "board" }, { a: "board" }, false, { a: "board" }],
    [{ a: "gantt", b: "nope" }, { a: "list", c: "board" }, true, { a: "gantt", c: "board" }],
    [null, { a: "board" }, false, { a: "board" }],
    [["board"], {}, false, {}],
  ])("merging %j into %j changes: %s", (server, local, changed, after) => {
    for (const [id, mode] of Object.entries(local)) saveListView(id, mode as "list");
    expect(mergeServerViews(server)).toBe(changed);
    expect(
      sanitiseViewModes(JSON.parse(localStorage.getItem(LIST_VIEW_PREFS_KEY) ?? "{}")),
    ).toEqual(after);
  });
});

describe("list usage", () => {
  test("each visit counts and stamps the time", () => {
    recordListVisit("a", 1000);
    recordListVisit("a", 2000);
    recordListVisit("b", 1500);
    expect(getListUsage()).toEqual({ a: { count: 2, last: 2000 }, b: { count: 1, last: 1500 } });
  });

  test("an empty id is ignored", () => {
    recordListVisit("", 1000);
    expect(localStorage.getItem(LIST_USAGE_KEY)).toBeNull();
  });

  test.each([
    [{ a: { count: 3, last: 5 } }, { a: { count: 3, last: 5 } }],
    [{ a: { count: 0, last: 5 } }, {}],
    [{ a: { count: -1 } }, {}],
    [{ a: { count: "3", last: 5 } }, {}],
    [{ a: { count: 2 } }, { a: { count: 2, last: 0 } }],
    [{ a: { count: 2, last: "yesterday" } }, { a: { count: 2, last: 0 } }],
    [[{ count: 1 }], {}],
    ["text", {}],
  ])("sanitising %j", (input, expected) => {
    expect(sanitiseListUsage(input)).toEqual(expected);
  });

  test("an unreadable value reads as empty", () => {
    localStorage.setItem(LIST_USAGE_KEY, "{oops");
    expect(getListUsage()).toEqual({});
  });
});
