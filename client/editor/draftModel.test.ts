import { describe, expect, it } from "vitest";
import { canAdd, draftCreateBody, draftForm, effectiveStatus, singleLine } from "./draftModel";

const BOARD = [{ id: "doing" }, { id: "done" }];

describe("the new-task pane's form", () => {
  it("is seeded from the draft, with the first list when none is given", () => {
    const due = new Date(2025, 6, 9, 15, 30).toISOString();
    const form = draftForm(
      {
        title: "Line one\nline two",
        defaults: { priority: 2, effort: 45, contextTags: ["@a", "@b"], dueAt: due },
      },
      "inbox",
    );
    expect(form).toMatchObject({
      title: "Line one line two",
      listId: "inbox",
      priority: 2,
      effort: "45",
      labels: "@a, @b",
      dueAt: "2025-07-09T15:30",
      statusId: "",
    });
    expect(draftForm({ listId: "work" }, "inbox").listId).toBe("work");
  });

  it("is addable only with a title that is not blank and a list", () => {
    const form = draftForm({ title: "  " }, "inbox");
    expect(canAdd(form)).toBe(false);
    expect(canAdd({ ...form, title: "Go" })).toBe(true);
    expect(canAdd({ ...form, title: "Go", listId: "" })).toBe(false);
  });

  it("a status the chosen list does not offer counts as the default", () => {
    expect(effectiveStatus("doing", BOARD)).toBe("doing");
    expect(effectiveStatus("elsewhere", BOARD)).toBe("");
    expect(effectiveStatus("", BOARD)).toBe("");
  });

  it("creates with what was filled in and passes the other defaults on", () => {
    const form = {
      ...draftForm({ title: " Plan ", defaults: { isNextAction: true, priority: 1 } }, "work"),
      description: "Details",
      statusId: "gone",
      effort: "30",
      type: "Deep work",
      bestTime: "morning" as const,
      startAt: "2025-07-09T09:00",
      labels: " @a, , @b ,",
    };
    const body = draftCreateBody(form, { isNextAction: true, priority: 1, title: "x" }, BOARD);
    expect(body).toEqual({
      isNextAction: true,
      title: "Plan",
      listId: "work",
      description: "Details",
      priority: 1,
      effort: 30,
      type: "Deep work",
      bestTime: "morning",
      startAt: new Date(2025, 6, 9, 9, 0).toISOString(),
      contextTags: ["@a", "@b"],
    });
  });

  it("leaves out what is empty", () => {
    const body = draftCreateBody(draftForm({ title: "Go" }, "work"), undefined, []);
    expect(body).toEqual({ title: "Go", listId: "work", priority: 0 });
    expect(singleLine("a\r\nb\rc")).toBe("a b c");
  });
});
