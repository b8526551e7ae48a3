import { describe, expect, it } from "vitest";
import { parseQuickAdd, type QuickAddCtx } from "../tasks";
import {
  addedMessage,
  filterContext,
  initialSheetList,
  listFromPath,
  sheetCreateBody,
  sheetDraft,
  type SheetSources,
} from "./composerModel";

const NOW = new Date(2025, 6, 9, 10, 0);
const CTX: QuickAddCtx = {
  lists: [
    { id: "work", name: "Work" },
    { id: "home", name: "Home" },
  ],
  labels: ["@errand", "@waiting"],
  now: NOW,
};
const TARGETS = [
  { id: "work", name: "Work", depth: 0 },
  { id: "home", name: "Home", depth: 1 },
];

function sources(
  text: string,
  filter: string | null,
  statusId: string | null = null,
): SheetSources {
  return {
    text,
    parse: parseQuickAdd(text, CTX),
    chosenListId: "work",
    statusId,
    filter: filterContext(filter, NOW),
  };
}

describe("the sheet's create", () => {
  it("on the Waiting filter a typed label joins the waiting tag, each once", () => {
    const body = sheetCreateBody(sources("Call Ann @errand @waiting", "waiting"));
    expect(body).toMatchObject({ title: "Call Ann", listId: "work" });
    expect(body?.contextTags).toEqual(["@waiting", "@errand"]);
  });

  it("a typed date beats the Today filter's, a typed list beats the chosen one", () => {
    const body = sheetCreateBody(sources("Pay rent tomorrow 3pm #home !p2", "today", "s1"));
    expect(body).toMatchObject({ title: "Pay rent", listId: "home", priority: 2, statusId: "s1" });
    expect(new Date(body?.dueAt ?? "").getHours()).toBe(15);
    expect(new Date(body?.dueAt ?? "").getDate()).toBe(10);
    // Without a typed date the filter's date stands.
    expect(sheetCreateBody(sources("Pay rent", "today"))?.dueAt).toBe(
      new Date(2025, 6, 9, 12).toISOString(),
    );
  });

  it("a line that is only tokens keeps its text as the title; blank text creates nothing", () => {
    expect(sheetCreateBody(sources("#home", null))).toMatchObject({
      title: "#home",
      listId: "home",
    });
    expect(sheetCreateBody(sources("   ", "today"))).toBeNull();
  });

  it("filters that take no new tasks give nothing, and no filter to file into", () => {
    expect(filterContext("overdue", NOW)).toEqual({ filter: undefined, defaults: {} });
    expect(filterContext(null, NOW)).toEqual({ filter: undefined, defaults: {} });
    expect(filterContext("next", NOW)).toEqual({
      filter: "next",
      defaults: { isNextAction: true },
    });
  });
});

describe("expanding into the new-task pane", () => {
  it("on the Flagged filter the seed keeps the flag, with the parsed fields and the status", () => {
    const images = [new File(["x"], "a.png", { type: "image/png" })];
    const draft = sheetDraft(sources("Plan trip ~30m @errand", "next", "s2"), images);
    expect(draft).toEqual({
      title: "Plan trip",
      images,
      listId: "work",
      statusId: "s2",
      defaults: { isNextAction: true, effort: 30, contextTags: ["@errand"] },
    });
  });

  it("works with an empty field", () => {
    expect(sheetDraft(sources("", "waiting"), [])).toEqual({
      title: "",
      images: [],
      listId: "work",
      statusId: null,
      defaults: { contextTags: ["@waiting"] },
    });
  });
});

describe("where the sheet starts and what it says", () => {
  it("starts at the viewed list when it is offered, else at the first", () => {
    expect(initialSheetList(TARGETS, listFromPath("/lists/home"))).toBe("home");
    expect(initialSheetList(TARGETS, listFromPath("/lists/folder"))).toBe("work");
    expect(initialSheetList(TARGETS, listFromPath("/dashboard"))).toBe("work");
    expect(initialSheetList([], null)).toBeNull();
    expect(listFromPath("/lists/a%20b/")).toBe("a b");
  });

  it("names the list the task went to", () => {
    expect(addedMessage(TARGETS, "home")).toBe("Added to Home");
    expect(addedMessage(TARGETS, "gone")).toBe("Task added");
  });
});
