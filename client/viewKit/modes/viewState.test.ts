import { describe, expect, test } from "vitest";
import {
  BUILT_IN_VIEW,
  boardViewStateBody,
  listViewStateBody,
  moveField,
  normaliseFieldOrder,
  resolveViewState,
  shownFields,
} from "./viewState";

describe("normaliseFieldOrder", () => {
  test.each([
    [undefined, ["due", "status", "assignee"]],
    [[], ["due", "status", "assignee"]],
    [
      ["assignee", "status", "due"],
      ["assignee", "status", "due"],
    ],
    [["status"], ["due", "status", "assignee"]],
    [["assignee"], ["due", "status", "assignee"]],
    [
      ["assignee", "due"],
      ["status", "assignee", "due"],
    ],
    [
      ["status", "due"],
      ["status", "due", "assignee"],
    ],
    [
      ["bogus", "status", "status", 3, "due"],
      ["status", "due", "assignee"],
    ],
    ["due", ["due", "status", "assignee"]],
  ])("%j → %j", (input, expected) => {
    expect(normaliseFieldOrder(input)).toEqual(expected);
  });
});

describe("shownFields", () => {
  test.each([
    [undefined, { due: true, status: true, assignee: true }],
    [{}, { due: true, status: true, assignee: true }],
    [{ due: false }, { due: false, status: true, assignee: true }],
    [
      { status: "no", assignee: false },
      { due: true, status: true, assignee: false },
    ],
  ])("%j", (input, expected) => {
    expect(shownFields(input)).toEqual(expected);
  });
});

describe("resolveViewState", () => {
  const shared = {
    sort: "priority-desc",
    completed: true,
    hidden: false,
    fields: { status: false },
    fieldOrder: ["status", "due"],
    groupBy: "date",
    boardGroupBy: "list",
  };

  test("built-in defaults without any saved state", () => {
    expect(resolveViewState(undefined, null)).toEqual(BUILT_IN_VIEW);
  });

  test("the shared default fills every setting the personal state lacks", () => {
    const resolved = resolveViewState({ sort: "manual" }, shared);
    expect(resolved).toEqual({
      sort: "manual",
      completed: true,
      hidden: false,
      fields: { due: true, status: false, assignee: true },
      fieldOrder: ["status", "due", "assignee"],
      groupBy: "date",
      boardGroupBy: "list",
      boardDensity: "normal",
    });
  });

  test.each([
    ["sort", { sort: "newest-first" }, "priority-desc"],
    ["completed", { completed: "yes" }, true],
    ["groupBy", { groupBy: "weekday" }, "date"],
    ["boardGroupBy", { boardGroupBy: "people" }, "list"],
    ["boardDensity", { boardDensity: "tiny" }, "normal"],
  ] as const)("an invalid personal %s falls to the next source", (key, personal, expected) => {
    expect(resolveViewState(personal, shared)[key]).toEqual(expected);
  });

  test("an invalid value in both sources gives the built-in one", () => {
    expect(resolveViewState({ sort: 7 }, { sort: "bogus" }).sort).toBe("modified-desc");
  });

  test("personal values win over the shared default", () => {
    const resolved = resolveViewState(
      { completed: false, fields: {}, fieldOrder: ["assignee"], groupBy: "none" },
      shared,
    );
    expect(resolved.completed).toBe(false);
    expect(resolved.fields).toEqual({ due: true, status: true, assignee: true });
    expect(resolved.fieldOrder).toEqual(["due", "status", "assignee"]);
    expect(resolved.groupBy).toBe("none");
  });

  test("non-object sources are ignored", () => {
    expect(resolveViewState("board", [1, 2])).toEqual(BUILT_IN_VIEW);
  });
});

describe("listViewStateBody", () => {
  const current = {
    sort: "manual" as const,
    completed: true,
    hidden: false,
    fields: { due: true, status: false, assignee: true },
    fieldOrder: ["status" as const, "due" as const, "assignee" as const],
    groupBy: "priority" as const,
  };

  test("carries the current settings and keeps the personal Board settings", () => {
    expect(
      listViewStateBody(current, { boardGroupBy: "status_swimlane", boardDensity: "compact" }),
    ).toEqual({ ...current, boardGroupBy: "status_swimlane", boardDensity: "compact" });
  });

  test("leaves the Board keys out when the personal state has none (or invalid ones)", () => {
    const body = listViewStateBody(current, { boardGroupBy: "people" });
    expect(body).not.toHaveProperty("boardGroupBy");
    expect(body).not.toHaveProperty("boardDensity");
  });
});

describe("boardViewStateBody", () => {
  test("merges into the personal state", () => {
    const personal = {
      sort: "manual",
      completed: true,
      hidden: true,
      fields: { due: false },
      fieldOrder: ["due"],
      groupBy: "date",
    };
    expect(boardViewStateBody(personal, null, { boardDensity: "compact" })).toEqual({
      ...personal,
      boardDensity: "compact",
    });
  });

  test("starts from the shared default when there is no personal state", () => {
    const shared = { sort: "created-asc", completed: true, hidden: false, groupBy: "status" };
    expect(boardViewStateBody(undefined, shared, { boardGroupBy: "list" })).toMatchObject({
      sort: "created-asc",
      completed: true,
      groupBy: "status",
      boardGroupBy: "list",
    });
  });

  test("falls back to the default sort with completed and hidden off", () => {
    expect(boardViewStateBody(undefined, undefined, { boardGroupBy: "list" })).toEqual({
      sort: "modified-desc",
      completed: false,
      hidden: false,
      fields: { due: true, status: true, assignee: true },
      fieldOrder: ["due", "status", "assignee"],
      groupBy: "none",
      boardGroupBy: "list",
    });
  });
});

describe("moveField", () => {
  test.each([
    ["status", -1, ["status", "due", "assignee"]],
    ["status", 1, ["due", "assignee", "status"]],
    ["due", -1, ["due", "status", "assignee"]],
    ["assignee", 1, ["due", "status", "assignee"]],
  ] as const)("%s by %d", (key, direction, expected) => {
    expect(moveField(["due", "status", "assignee"], key, direction)).toEqual(expected);
  });
});
