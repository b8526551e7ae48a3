import { describe, expect, it } from "vitest";
import type { TaskActivity, TaskComment } from "../../protocol";
import { activityWhat, activityWho } from "./activityModel";
import { ageText, authorName, commentThreads, initials } from "./commentModel";

const comment = (fields: Partial<TaskComment> & { id: string }): TaskComment => ({
  taskId: "t",
  parentId: null,
  body: "",
  authorKind: "user",
  author: { id: "u", displayName: null, email: "sam.lee@example.com", avatarUrl: null },
  createdAt: "2026-05-01T12:00:00.000Z",
  updatedAt: "2026-05-01T12:00:00.000Z",
  ...fields,
});

describe("comments", () => {
  it("group replies under their comment, in the service's order", () => {
    const threads = commentThreads([
      comment({ id: "a" }),
      comment({ id: "b" }),
      comment({ id: "a1", parentId: "a" }),
      comment({ id: "orphan", parentId: "gone" }),
    ]);
    expect(threads.map((t) => [t.comment.id, t.replies.map((r) => r.id)])).toEqual([
      ["a", ["a1"]],
      ["b", []],
      ["orphan", []],
    ]);
  });

  it.each([
    ["Sam Lee", "SL"],
    ["sam", "SA"],
    ["Ana Maria de la Cruz", "AC"],
    ["  ", "?"],
    ["", "?"],
  ])("initials of %j: %s", (name, expected) => expect(initials(name)).toBe(expected));

  it.each([
    [{ displayName: "Sam" }, "user", "Sam"],
    [{ displayName: null }, "user", "sam.lee"],
    [{ displayName: "Sam" }, "tuvo", "Tuvo"],
  ] as const)("an author %j writing as %s is %s", (author, kind, name) => {
    const c = comment({ id: "x", authorKind: kind });
    expect(authorName({ ...c, author: { ...c.author, ...author } })).toBe(name);
  });

  const now = new Date("2026-05-10T12:00:00.000Z");
  it.each([
    [44, "just now"],
    [50, "1m ago"],
    [59 * 60, "59m ago"],
    [90 * 60, "2h ago"],
    [23 * 3600, "23h ago"],
    [36 * 3600, "2d ago"],
    [8 * 86400, "May 2"],
  ])("%i seconds old reads %s", (seconds, text) => {
    expect(ageText(new Date(now.getTime() - seconds * 1000).toISOString(), now, "en-US")).toBe(
      text,
    );
  });
});

describe("the history", () => {
  const entry = (fields: Partial<TaskActivity>): TaskActivity => ({
    id: "e",
    kind: "edited",
    detail: "",
    source: "app",
    actor: { displayName: "Sam", email: "sam@example.com" },
    createdAt: "2026-05-01T12:00:00.000Z",
    ...fields,
  });
  it.each([
    [{ kind: "created" }, "created this task"],
    [{ kind: "completed" }, "marked it complete"],
    [{ kind: "reopened" }, "reopened it"],
    [{ kind: "rescheduled", detail: "2026-07-04T15:00:00.000Z" }, "set the due date to Jul 4"],
    [{ kind: "rescheduled", detail: "" }, "cleared the due date"],
    [{ kind: "edited", detail: "Title, Estimate" }, "edited title, estimate"],
    [{ kind: "edited", detail: "" }, "edited it"],
    [{ kind: "moved" }, "updated it"],
  ])("%j reads %s", (fields, text) => expect(activityWhat(entry(fields), "en-US")).toBe(text));

  it.each([
    [{ source: "tuvo" }, "Tuvo", true],
    [{}, "Sam", false],
    [{ actor: { displayName: null, email: "pat@example.com" } }, "pat", false],
    [{ actor: null, source: "api" }, "The API", false],
    [{ actor: null }, "Someone", false],
  ])("%j is by %s", (fields, name, assistant) => {
    expect(activityWho(entry(fields))).toEqual({ name, assistant });
  });
});
