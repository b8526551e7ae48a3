import { describe, expect, test } from "vitest";
import type { Board, BoardGroupBy } from "../../../protocol";
import { board, column, status, task } from "../testing/fixtures";
import { applyMove, resolveDrop, type CardMove } from "./drop";
import { cardPlace, nextColumn, type ArrowKey, type ColumnRect } from "./keyboardColumns";

const STATUSES = [
  status("todo", { canonicalKey: "todo" }),
  status("done", { canonicalKey: "done", isCompleted: true }),
];

const statusBoard = board(
  [
    column("none", ["n"]),
    column("status:todo", ["a", "b"], { statusId: "todo" }),
    column("status:merged", [], { canonicalKey: "done", isCompleted: true }),
    column("status:qa", [], { canonicalKey: "qa" }),
  ],
  [task("n"), task("a", { statusId: "todo" }), task("b", { statusId: "todo" })],
);

const listBoard = board(
  [column("none", ["n"]), column("list:l1", ["a"]), column("list:l2", [])],
  [task("n", { listId: null }), task("a")],
);

describe("resolving a drop", () => {
  test.each<[string, Board, BoardGroupBy, string, string | null, CardMove | null]>([
    ["outside any column", statusBoard, "status", "a", null, null],
    ["into its own column", statusBoard, "status", "a", "status:todo", null],
    ["onto a column the board lacks", statusBoard, "status", "a", "status:gone", null],
    ["a task on no column", statusBoard, "status", "zz", "none", null],
    [
      "into the none column",
      statusBoard,
      "status",
      "a",
      "none",
      { taskId: "a", from: "status:todo", to: "none", patch: { statusId: null } },
    ],
    [
      "into a status column",
      statusBoard,
      "status",
      "n",
      "status:todo",
      { taskId: "n", from: "none", to: "status:todo", patch: { statusId: "todo" } },
    ],
    [
      "into a merged column: the global status of its key",
      statusBoard,
      "status",
      "a",
      "status:merged",
      { taskId: "a", from: "status:todo", to: "status:merged", patch: { statusId: "done" } },
    ],
    [
      "into a merged column without a global status",
      statusBoard,
      "status",
      "a",
      "status:qa",
      { taskId: "a", from: "status:todo", to: "status:qa", patch: { statusId: null } },
    ],
    [
      "into another list",
      listBoard,
      "list",
      "a",
      "list:l2",
      { taskId: "a", from: "list:l1", to: "list:l2", patch: { listId: "l2" } },
    ],
    [
      "into the none column of a list board: no list",
      listBoard,
      "list",
      "a",
      "none",
      { taskId: "a", from: "list:l1", to: "none", patch: { listId: null } },
    ],
  ])("%s", (_name, shown, groupBy, taskId, overKey, expected) => {
    expect(resolveDrop(shown, taskId, overKey, { groupBy }, STATUSES)).toEqual(expected);
  });
});

describe("applying a move", () => {
  const NOW = "2026-05-01T10:00:00.000Z";
  const target = board(
    [
      column("status:todo", ["m"], { statusId: "todo" }),
      column("status:doing", ["p1", "p3", "p5"], { statusId: "doing" }),
    ],
    [
      task("m", { statusId: "todo", position: 4 }),
      task("p1", { statusId: "doing", position: 1 }),
      task("p3", { statusId: "doing", position: 3, createdAt: "2026-04-01T09:00:00.000Z" }),
      task("p5", { statusId: "doing", position: 5 }),
    ],
  );

  test("the card joins the target column in position order and takes the status", () => {
    const next = applyMove(
      target,
      { taskId: "m", from: "status:todo", to: "status:doing", patch: { statusId: "doing" } },
      NOW,
    );
    expect(next.columns.map((c) => c.taskIds)).toEqual([[], ["p1", "p3", "m", "p5"]]);
    const moved = next.tasks.find((t) => t.id === "m");
    expect(moved).toMatchObject({ statusId: "doing", position: 4, updatedAt: NOW });
    expect(next.tasks.find((t) => t.id === "p1")).toBe(target.tasks[1]);
  });

  test("equal positions fall back to the creation time", () => {
    const tied = board(
      [column("x", ["m"]), column("y", ["early", "late"])],
      [
        task("m", { position: 2, createdAt: "2026-04-02T00:00:00.000Z" }),
        task("early", { position: 2, createdAt: "2026-04-01T00:00:00.000Z" }),
        task("late", { position: 2, createdAt: "2026-04-03T00:00:00.000Z" }),
      ],
    );
    const next = applyMove(
      tied,
      { taskId: "m", from: "x", to: "y", patch: { statusId: "s" } },
      NOW,
    );
    expect(next.columns[1].taskIds).toEqual(["early", "m", "late"]);
  });

  test("a card moved to another list goes to the end of that list", () => {
    const lists = board(
      [column("list:l1", ["a"]), column("list:l2", ["b", "c"]), column("none", [])],
      [
        task("a", { position: 0 }),
        task("b", { listId: "l2", position: 3.5 }),
        task("c", { listId: "l2", position: 7 }),
      ],
    );
    const next = applyMove(
      lists,
      { taskId: "a", from: "list:l1", to: "list:l2", patch: { listId: "l2" } },
      NOW,
    );
    expect(next.columns[1].taskIds).toEqual(["b", "c", "a"]);
    expect(next.tasks.find((t) => t.id === "a")).toMatchObject({ listId: "l2", position: 8 });
    const intoEmpty = applyMove(
      lists,
      { taskId: "a", from: "list:l1", to: "none", patch: { listId: null } },
      NOW,
    );
    expect(intoEmpty.tasks.find((t) => t.id === "a")).toMatchObject({ listId: null, position: 0 });
  });

  test("ids without a record keep their place at the end; a missing task changes nothing", () => {
    const partial = board(
      [column("x", ["m"]), column("y", ["ghost", "b"])],
      [task("m", { position: 9 }), task("b", { position: 1 })],
    );
    const next = applyMove(
      partial,
      { taskId: "m", from: "x", to: "y", patch: { statusId: "y" } },
      NOW,
    );
    expect(next.columns[1].taskIds).toEqual(["b", "m", "ghost"]);
    expect(
      applyMove(partial, { taskId: "zz", from: "x", to: "y", patch: { statusId: "y" } }, NOW),
    ).toBe(partial);
  });
});

describe("choosing a column with the keyboard", () => {
  const columns: ColumnRect[] = [
    { key: "b", left: 306, top: 100, width: 290 },
    { key: "a", left: 0, top: 100, width: 290 },
    { key: "c", left: 612, top: 100, width: 290 },
  ];
  test.each<[string | null, ArrowKey, number, string | null]>([
    ["a", "ArrowRight", 0, "b"],
    ["a", "ArrowDown", 0, "b"],
    ["b", "ArrowLeft", 306, "a"],
    ["b", "ArrowUp", 306, "a"],
    ["c", "ArrowRight", 612, null],
    ["a", "ArrowLeft", 0, null],
    [null, "ArrowRight", 400, "c"],
    [null, "ArrowLeft", 400, "b"],
  ])("from %s, %s goes to %s", (current, key, cardLeft, expected) => {
    expect(nextColumn(columns, current, key, cardLeft)?.key ?? null).toBe(expected);
  });

  test("the card sits under the column's header", () => {
    expect(cardPlace(columns[0])).toEqual({ x: 314, y: 148 });
  });
});
