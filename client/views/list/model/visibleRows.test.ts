import { describe, expect, test } from "vitest";
import type { TaskNode } from "../../../protocol";
import { node } from "../../../viewKit/testing/records";
import type { Section } from "./sections";
import { visibleRows, type VisibleRow } from "./visibleRows";

const forest = () => [
  node("a", {
    listId: "l1",
    children: [
      node("a1", { listId: "l1", children: [node("a1x", { listId: "l2" })] }),
      node("a2", { listId: "l2" }),
    ],
  }),
  node("b", { listId: "l2" }),
];

function shape(rows: VisibleRow<TaskNode>[]) {
  return rows.map((row) => {
    switch (row.kind) {
      case "task":
        return `${"  ".repeat(row.depth)}${row.key}${row.hasChildren ? (row.expanded ? " v" : " >") : ""}${row.listBadge ? ` [${row.listBadge}]` : ""}`;
      case "section":
        return `# ${row.head.name} (${row.head.count})`;
      case "subtask-box":
        return `${"  ".repeat(row.depth)}+ box for ${row.parentId}`;
      default:
        return `~ drop here ${row.sectionKey}`;
    }
  });
}

const base = { collapsed: new Set<string>(), subtaskBoxFor: null, badges: null, sections: null };

describe("visibleRows", () => {
  test("rows start expanded, children follow their parent", () => {
    expect(shape(visibleRows({ ...base, roots: forest() }))).toEqual([
      "a v",
      "  a1 v",
      "    a1x",
      "  a2",
      "b",
    ]);
  });

  test("a collapsed row hides its whole subtree", () => {
    expect(shape(visibleRows({ ...base, roots: forest(), collapsed: new Set(["a1"]) }))).toEqual([
      "a v",
      "  a1 >",
      "  a2",
      "b",
    ]);
  });

  test("the subtask box sits right under its row, one level deeper", () => {
    expect(shape(visibleRows({ ...base, roots: forest(), subtaskBoxFor: "a1" }))).toEqual([
      "a v",
      "  a1 v",
      "    + box for a1",
      "    a1x",
      "  a2",
      "b",
    ]);
  });

  test("nested scope: a badge only where the list differs from the row above", () => {
    const names = new Map([
      ["l1", "Home"],
      ["l2", "Errands"],
    ]);
    expect(
      shape(visibleRows({ ...base, roots: forest(), badges: { viewedListId: "l1", names } })),
    ).toEqual(["a v", "  a1 v", "    a1x [Errands]", "  a2 [Errands]", "b [Errands]"]);
  });

  test("sections: heading, root rows with subtrees, and Drop here for kept empty ones", () => {
    const [a, b] = forest();
    const sections: Section<TaskNode>[] = [
      {
        key: "todo",
        name: "To Do",
        tone: "status",
        color: null,
        statusId: "s1",
        keepEmpty: true,
        tasks: [b],
      },
      {
        key: "doing",
        name: "Doing",
        tone: "status",
        color: null,
        statusId: "s2",
        keepEmpty: true,
        tasks: [],
      },
      {
        key: "done",
        name: "Done",
        tone: "status",
        color: null,
        statusId: "s3",
        keepEmpty: true,
        tasks: [a],
      },
    ];
    expect(
      shape(visibleRows({ ...base, roots: [a, b], sections, collapsed: new Set(["a1"]) })),
    ).toEqual([
      "# To Do (1)",
      "b",
      "# Doing (0)",
      "~ drop here doing",
      "# Done (1)",
      "a v",
      "  a1 >",
      "  a2",
    ]);
  });

  test("rows are given the current record; subtrees still follow the given order", () => {
    const roots = forest();
    const kept = node("a-kept");
    const rows = visibleRows({
      ...base,
      roots,
      current: (n) => (n.id === "a" ? { ...kept, id: "a" } : n),
    });
    const first = rows[0];
    expect(first.kind === "task" && first.node.title).toBe(kept.title);
    expect(rows).toHaveLength(5);
  });

  test("a task gone from the data leaves out its row and subtree", () => {
    expect(
      shape(visibleRows({ ...base, roots: forest(), current: (n) => (n.id === "a1" ? null : n) })),
    ).toEqual(["a v", "  a2", "b"]);
  });
});
