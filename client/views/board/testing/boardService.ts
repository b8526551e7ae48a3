// Lays the task-service stand-in's tasks out as the service lays out a board: a "none" column
// first, then one column per board status of the list ("status:" + id), or one per list
// ("list:" + id) when grouped by list, and lanes per list for swimlanes. Everything else is
// answered by the stand-in itself.

import { vi } from "vitest";
import type { Run } from "../../../data/optimistic/testing/harness";
import type { Board, BoardColumn, ListNode, Status, Task } from "../../../protocol";
import { boardStatusesFor } from "../../../tasks";

export interface BoardWorld {
  statuses: Status[];
  /** Non-folder lists in display order (their tasks are on a folder's board). */
  lists: Pick<ListNode, "id" | "name">[];
  /** The folder's lists, by folder id. */
  folders?: Record<string, string[]>;
}

function byPosition(a: Task, b: Task): number {
  return a.position - b.position || a.createdAt.localeCompare(b.createdAt);
}

export function layoutBoard(tasks: Task[], query: URLSearchParams, world: BoardWorld): Board {
  const listId = query.get("listId") ?? "";
  const scope = query.get("scope") ?? "list";
  const groupBy = query.get("groupBy") ?? "status";
  const inScope = scope === "nested" ? (world.folders?.[listId] ?? [listId]) : [listId];
  const shown = tasks
    .filter((t) => t.parentTaskId === null && t.listId !== null && inScope.includes(t.listId))
    .sort(byPosition);
  const lists = world.lists.filter((l) => inScope.includes(l.id));

  if (groupBy === "list") {
    const columns: BoardColumn[] = [
      { key: "none", label: "No list", taskIds: [], isCompleted: false },
      ...lists.map((l) => ({
        key: `list:${l.id}`,
        label: l.name,
        taskIds: [],
        isCompleted: false,
      })),
    ];
    for (const t of shown) {
      (columns.find((c) => c.key === `list:${t.listId}`) ?? columns[0]).taskIds.push(t.id);
    }
    return { tasks: shown, columns };
  }

  const single = scope === "list" ? listId : null;
  const columns: BoardColumn[] = [
    { key: "none", label: "No Status", taskIds: [], isCompleted: false },
    ...boardStatusesFor(world.statuses, single).map((s) => ({
      key: `status:${s.id}`,
      label: s.name,
      taskIds: [] as string[],
      isCompleted: s.isCompleted,
      ...(single || !s.canonicalKey ? { statusId: s.id } : { canonicalKey: s.canonicalKey }),
    })),
  ];
  const columnOf = (t: Task) =>
    columns.find((c) => {
      const status = world.statuses.find((s) => s.id === t.statusId);
      if (!status) return false;
      return c.statusId ? c.statusId === status.id : c.canonicalKey === status.canonicalKey;
    }) ?? columns[0];
  for (const t of shown) columnOf(t).taskIds.push(t.id);
  const board: Board = { tasks: shown, columns };
  if (groupBy === "status_swimlane") {
    board.swimlanes = lists
      .map((l) => ({
        key: `list:${l.id}`,
        label: l.name,
        cells: Object.fromEntries(
          columns.map((c) => [
            c.key,
            shown.filter((t) => t.listId === l.id && columnOf(t) === c).map((t) => t.id),
          ]),
        ),
      }))
      .filter((lane) => Object.values(lane.cells).some((ids) => ids.length > 0));
  }
  return board;
}

const json = (value: unknown) =>
  new Response(JSON.stringify(value), {
    status: 200,
    headers: { "content-type": "application/json" },
  });

/** Answers GET /board (and GET /statuses) from the run's stand-in service. */
export function installBoardLayout(run: Run, world: BoardWorld): void {
  const inner = globalThis.fetch;
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit = {}) => {
      const parsed = new URL(String(url), "http://service.test");
      if ((init.method ?? "GET") === "GET" && parsed.pathname.endsWith("/board")) {
        // Recorded (and failed, when the test says so) like every other call; laid out here.
        const answer = await inner(url, init);
        if (!answer.ok) return answer;
        return json(layoutBoard([...run.service.tasks.values()], parsed.searchParams, world));
      }
      if ((init.method ?? "GET") === "GET" && parsed.pathname.endsWith("/statuses")) {
        return json(world.statuses);
      }
      return inner(url, init);
    }),
  );
}
