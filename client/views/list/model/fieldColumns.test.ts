import { describe, expect, test } from "vitest";
import { fieldsTriggerText, visibleColumns, type ColumnInput } from "./fieldColumns";

const ALL = { due: true, status: true, assignee: true };
const base: ColumnInput = {
  fields: ALL,
  fieldOrder: ["due", "status", "assignee"],
  grouping: "none",
  scope: "nested",
  workspaceMembers: 0,
};

describe("visibleColumns", () => {
  test.each<[string, Partial<ColumnInput>, string[]]>([
    ["all shown in nested scope", {}, ["due", "status", "assignee"]],
    [
      "field order is kept",
      { fieldOrder: ["assignee", "due", "status"] },
      ["assignee", "due", "status"],
    ],
    ["a field switched off", { fields: { ...ALL, due: false } }, ["status", "assignee"]],
    ["grouped by date hides Due", { grouping: "date" }, ["status", "assignee"]],
    ["grouped by status hides Status", { grouping: "status" }, ["due", "assignee"]],
    ["grouped by priority hides nothing", { grouping: "priority" }, ["due", "status", "assignee"]],
    ["list scope without other members hides Assignee", { scope: "list" }, ["due", "status"]],
    [
      "list scope with a member shows Assignee",
      { scope: "list", workspaceMembers: 1 },
      ["due", "status", "assignee"],
    ],
    [
      "Assignee switched off",
      { fields: { ...ALL, assignee: false }, workspaceMembers: 3 },
      ["due", "status"],
    ],
  ])("%s", (_name, changes, expected) => {
    expect(visibleColumns({ ...base, ...changes })).toEqual(expected);
  });
});

describe("fieldsTriggerText", () => {
  test.each([
    [ALL, "Fields"],
    [{ ...ALL, due: false }, "Fields (2/3)"],
    [{ due: false, status: false, assignee: false }, "Fields (0/3)"],
  ])("%j → %s", (fields, expected) => {
    expect(fieldsTriggerText(fields)).toBe(expected);
  });
});
