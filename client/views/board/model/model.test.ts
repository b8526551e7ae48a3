import { describe, expect, test } from "vitest";
import type { BoardGroupBy } from "../../../protocol";
import type { SortMode } from "../../../tasks";
import { column, status, task } from "../testing/fixtures";
import { newCardFields } from "./addCard";
import { cancelled, dropped, over, pickedUp } from "./announcements";
import { cardsShowList, isSingleListStatusBoard, type BoardShape } from "./boardShape";
import {
  columnCards,
  completedShown,
  completedToggleText,
  wipWarning,
  WIP_WARN,
} from "./columnCards";
import { columnStatusId, knownColumnStatus } from "./columnStatus";
import { shownColumns } from "./shownColumns";
import { descriptionSnippet } from "./snippet";

const STATUSES = [
  status("todo", { canonicalKey: "todo" }),
  status("doing"),
  status("done", { canonicalKey: "done", isCompleted: true }),
  status("l2-todo", { listId: "l2", canonicalKey: "todo" }),
];

describe("column status", () => {
  test.each([
    ["its own status id", column("status:x", [], { statusId: "x" }), "x"],
    [
      "the global status of its canonical key",
      column("status:t", [], { canonicalKey: "todo" }),
      "todo",
    ],
    ["no global status with that key", column("status:q", [], { canonicalKey: "qa" }), null],
    ["the none column", column("none"), null],
    ["a list column", column("list:l2"), null],
  ])("%s", (_name, col, expected) => {
    expect(columnStatusId(col, STATUSES)).toBe(expected);
  });

  test("a status id the client does not know is no known status", () => {
    expect(knownColumnStatus(column("status:x", [], { statusId: "x" }), STATUSES)).toBeNull();
    expect(knownColumnStatus(column("status:d", [], { canonicalKey: "done" }), STATUSES)?.id).toBe(
      "done",
    );
  });
});

describe("board shape", () => {
  const shape = (fields: Partial<BoardShape>): BoardShape => ({
    groupBy: "status",
    scope: "list",
    listId: "l1",
    isFolder: false,
    ...fields,
  });
  test.each<[string, Partial<BoardShape>, boolean, boolean]>([
    ["a list's status board", {}, true, false],
    ["nested scope", { scope: "nested" }, false, true],
    ["grouped by list", { groupBy: "list", scope: "nested" }, false, false],
    ["a folder", { scope: "nested", isFolder: true }, false, true],
    ["swimlanes", { groupBy: "status_swimlane" }, false, false],
    ["nested swimlanes", { groupBy: "status_swimlane", scope: "nested" }, false, false],
  ])("%s: editable %s, list names %s", (_name, fields, editable, names) => {
    expect(isSingleListStatusBoard(shape(fields))).toBe(editable);
    expect(cardsShowList(shape(fields))).toBe(names);
  });
});

describe("column cards", () => {
  const tasks = new Map(
    [
      task("a", { position: 2, updatedAt: "2026-04-03T00:00:00.000Z", priority: 1 }),
      task("b", { position: 1, updatedAt: "2026-04-01T00:00:00.000Z", priority: 3 }),
      task("c", { position: 3, updatedAt: "2026-04-05T00:00:00.000Z" }),
    ].map((t) => [t.id, t]),
  );
  test.each<[SortMode, string[]]>([
    ["manual", ["a", "b", "c"]],
    ["modified-desc", ["c", "a", "b"]],
    ["modified-asc", ["b", "a", "c"]],
    ["priority-desc", ["b", "a", "c"]],
  ])("%s orders an open column as %j", (sort, expected) => {
    const cards = columnCards(column("k", ["a", "b", "c"]), tasks, sort);
    expect(cards.map((t) => t.id)).toEqual(expected);
  });

  test("unknown ids and tasks waiting to be deleted are left out", () => {
    const cards = columnCards(column("k", ["a", "zz", "b"]), tasks, "manual", (id) => id === "b");
    expect(cards.map((t) => t.id)).toEqual(["a"]);
  });

  test("the completed column ignores the sort: newest completion first, moved-in cards on top", () => {
    const done = new Map(
      [
        task("old", { completedAt: "2026-04-01T10:00:00.000Z", priority: 3 }),
        task("new", { completedAt: "2026-04-09T10:00:00.000Z" }),
        task("moved", { completedAt: null }),
        task("mid", { completedAt: "2026-04-05T10:00:00.000Z" }),
      ].map((t) => [t.id, t]),
    );
    const col = column("status:done", ["old", "new", "moved", "mid"], { isCompleted: true });
    for (const sort of ["manual", "priority-desc", "created-asc"] as const) {
      expect(columnCards(col, done, sort).map((t) => t.id)).toEqual(["moved", "new", "mid", "old"]);
    }
  });

  test.each<[number, boolean, number, string | null]>([
    [0, false, 0, null],
    [1, false, 1, null],
    [1, true, 1, null],
    [2, false, 1, "Show 1 more"],
    [20, false, 1, "Show 19 more"],
    [21, false, 1, "Show 19 more (last 20)"],
    [25, false, 1, "Show 19 more (last 20)"],
    [25, true, 20, "Show less"],
    [5, true, 5, "Show less"],
  ])(
    "a completed column of %i cards, expanded %s: %i shown, toggle %j",
    (total, expanded, shown, text) => {
      expect(completedShown(total, expanded)).toBe(shown);
      expect(completedToggleText(total, expanded)).toBe(text);
    },
  );

  test.each<[number, boolean, string | null]>([
    [WIP_WARN, false, null],
    [13, false, "13 tasks — this column is over the 12-task focus limit"],
    [40, true, null],
  ])("%i cards (completed column %s) warn %j", (count, completed, expected) => {
    expect(wipWarning(count, completed)).toBe(expected);
  });
});

describe("add card", () => {
  const list: BoardShape = { groupBy: "status", scope: "list", listId: "l1", isFolder: false };
  test.each<[string, BoardShape, ReturnType<typeof column>, ReturnType<typeof newCardFields>]>([
    [
      "a status column of a list",
      list,
      column("status:doing", [], { statusId: "doing" }),
      { listId: "l1", statusId: "doing" },
    ],
    ["the none column of a status board", list, column("none"), null],
    [
      "a merged column",
      { ...list, scope: "nested" },
      column("status:t", [], { canonicalKey: "todo" }),
      { listId: "l1", statusId: "todo" },
    ],
    [
      "a folder's status board",
      { ...list, scope: "nested", isFolder: true },
      column("status:todo", [], { statusId: "todo" }),
      null,
    ],
    [
      "a folder grouped by list",
      { ...list, groupBy: "list", scope: "nested", isFolder: true },
      column("list:l2"),
      { listId: "l2" },
    ],
    [
      "the none column grouped by list",
      { ...list, groupBy: "list" },
      column("none"),
      { listId: null },
    ],
  ])("%s", (_name, shape, col, expected) => {
    expect(newCardFields(col, shape, STATUSES)).toEqual(expected);
  });
});

describe("description snippet", () => {
  test.each([
    ["", ""],
    ["   \n  ", ""],
    ["# Plan\n\n- first *item*\n- second _one_", "Plan first item second one"],
    ["> quoted ~~text~~", "quoted text"],
    ["See [the brief](https://x.test/b) and ![diagram](a.png)", "See the brief and diagram"],
    ["Run `make test` then\n```\ncode block\n```\ndone", "Run then done"],
    ["1. one\n2) two", "one two"],
    ["- [x] ticked\n- [ ] open", "ticked open"],
    ["Link to [[Weekly notes]] here", "Link to Weekly notes here"],
    ["a\t\tb\n\nc", "a b c"],
  ])("%j → %j", (text, expected) => {
    expect(descriptionSnippet(text)).toBe(expected);
  });
});

describe("announcements", () => {
  test("name the task and the column", () => {
    expect(pickedUp("Ship it")).toBe("Picked up task Ship it.");
    expect(over("Ship it", "Done")).toBe("Task Ship it is over the Done column.");
    expect(over("Ship it", null)).toBe("Task Ship it is no longer over a column.");
    expect(dropped("Ship it", "Done")).toBe("Task Ship it was dropped into the Done column.");
    expect(dropped(undefined, null)).toBe("Task task was dropped.");
    expect(cancelled("")).toBe("Moving the task task was cancelled.");
  });
});

describe("shown columns", () => {
  const none = (ids: string[]) => column("none", ids);
  const todo = column("status:todo", ["a"], { statusId: "todo" });
  test.each<[string, Parameters<typeof shownColumns>[0], BoardGroupBy, string[]]>([
    [
      "an empty No Status column is left out",
      { columns: [none([]), todo] },
      "status",
      ["status:todo"],
    ],
    ["a used one stays", { columns: [none(["b"]), todo] }, "status", ["none", "status:todo"]],
    [
      "an empty No list column stays",
      { columns: [none([]), column("list:l1")] },
      "list",
      ["none", "list:l1"],
    ],
    [
      "a swimlane cell without a list keeps it",
      { columns: [none([]), todo], swimlanes: [{ key: "l", label: "L", cells: { none: ["c"] } }] },
      "status_swimlane",
      ["none", "status:todo"],
    ],
  ])("%s", (_name, shown, groupBy, keys) => {
    expect(shownColumns(shown, groupBy).map((c) => c.key)).toEqual(keys);
  });
});
