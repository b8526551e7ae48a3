import { expect, it } from "vitest";
import { parseQuickAdd } from "./parseQuickAdd";
import { quickAddSubmission } from "./submission";

const ctx = {
  lists: [{ id: "work", name: "Work" }],
  labels: [],
  now: new Date(2026, 6, 15, 10, 0),
};

it.each<[string, string | null, string[], Record<string, unknown> | null]>([
  ["", "chosen", [], null],
  ["   ", "chosen", [], null],
  ["Buy milk", "chosen", [], { title: "Buy milk", listId: "chosen", fields: {} }],
  ["#work", "chosen", [], { title: "#work", listId: "work", fields: {} }],
  [
    "Pay rent !p1 #home",
    null,
    ["@waiting"],
    { title: "Pay rent", listId: null, fields: { priority: 1, contextTags: ["@waiting", "home"] } },
  ],
  ["Fix #Home", "c", ["home"], { title: "Fix", listId: "c", fields: { contextTags: ["home"] } }],
  [
    "Plain",
    "c",
    ["@waiting"],
    { title: "Plain", listId: "c", fields: { contextTags: ["@waiting"] } },
  ],
])("%j in list %j with filter labels %j", (text, chosen, base, expected) => {
  const result = quickAddSubmission(text, parseQuickAdd(text, ctx), chosen, base);
  expect(result).toEqual(expected);
});

it("a lone date keeps the raw text as title and the date", () => {
  const parse = parseQuickAdd("in 3 days", ctx);
  const result = quickAddSubmission("in 3 days", parse, "c");
  expect(result?.title).toBe("in 3 days");
  expect(result?.fields.dueAt).toBe(new Date(2026, 6, 18, 12, 0).toISOString());
});
