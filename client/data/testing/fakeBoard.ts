// The service's board layout, for the service stand-in (fakeService.ts): columns by status (a
// list's board statuses, or for a nested board the global statuses and those its tasks use,
// merged by meaning), by list, or by status in one swimlane per list. The stand-in's replay of
// the service's own answers (fakeService.test.ts) holds it to the service's rule. The status
// grouping it needs is the interface's own rule (tasks/statuses), written out again here because
// the data layer sits below it.

import type { Board, BoardColumn, BoardGroupBy, BoardSwimlane, Status, Task } from "../../protocol";

export interface BoardInput {
  groupBy: BoardGroupBy;
  /** The single list whose board statuses make the columns; null for a nested or whole board. */
  singleListId: string | null;
  /** The cards, in any order. */
  tasks: Task[];
  statuses: Status[];
  /** The lists in scope that hold tasks, in display order. */
  lists: { id: string; name: string }[];
}

type Keyer = (status: Status) => string;

const normalName = (name: string) => name.trim().toLowerCase();

function keyerOver(statuses: readonly Status[]): Keyer {
  const byName = new Map<string, string>();
  for (const s of statuses) {
    if (s.canonicalKey && !byName.has(normalName(s.name)))
      byName.set(normalName(s.name), s.canonicalKey);
  }
  return (s) => s.canonicalKey || byName.get(normalName(s.name)) || `name:${normalName(s.name)}`;
}

function unify(statuses: readonly Status[], keyer: Keyer): Status[] {
  const kept = new Map<string, Status>();
  for (const s of [...statuses].sort((a, b) => a.position - b.position)) {
    const key = keyer(s);
    const first = kept.get(key);
    if (!first) kept.set(key, s);
    else if (!first.canonicalKey && s.canonicalKey)
      kept.set(key, { ...s, position: first.position });
  }
  return [...kept.values()].sort((a, b) => a.position - b.position);
}

const inListOrder = (a: Task, b: Task) =>
  a.position - b.position ||
  (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0) ||
  (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

const column = (key: string, label: string, isCompleted = false): BoardColumn => ({
  key,
  label,
  taskIds: [],
  isCompleted,
});

function byList(input: BoardInput, ordered: Task[]): Board {
  const columns = [
    column("none", "No list"),
    ...input.lists.map((l) => column(`list:${l.id}`, l.name)),
  ];
  for (const task of ordered) {
    (columns.find((c) => c.key === `list:${task.listId}`) ?? columns[0]).taskIds.push(task.id);
  }
  return { tasks: ordered, columns };
}

export function layoutBoard(input: BoardInput): Board {
  const ordered = [...input.tasks].sort(inListOrder);
  if (input.groupBy === "list") return byList(input, ordered);

  const known = new Map(input.statuses.map((s) => [s.id, s]));
  const allKeyer = keyerOver(input.statuses);
  let boardKeyer: Keyer = allKeyer;
  const columns: BoardColumn[] = [column("none", "No Status")];
  const byKey = new Map<string, number>();
  const byAllKey = new Map<string, number>();
  const byStatusId = new Map<string, number>();
  const add = (s: Status, merged: boolean) => {
    const c = column(`status:${s.id}`, s.name, s.isCompleted);
    if (merged && s.canonicalKey) c.canonicalKey = s.canonicalKey;
    else c.statusId = s.id;
    byKey.set(boardKeyer(s), columns.length);
    byStatusId.set(s.id, columns.length);
    columns.push(c);
  };
  if (input.singleListId) {
    const own = input.statuses.filter((s) => s.listId === input.singleListId);
    const chosen = own.length > 0 ? own : input.statuses.filter((s) => s.listId === null);
    boardKeyer = keyerOver(chosen);
    for (const s of unify(chosen, boardKeyer)) add(s, false);
    for (const s of chosen) {
      const at = byKey.get(boardKeyer(s));
      if (at === undefined) continue;
      if (!byStatusId.has(s.id)) byStatusId.set(s.id, at);
      if (!byAllKey.has(allKeyer(s))) byAllKey.set(allKeyer(s), at);
    }
  } else {
    const used = new Set(input.tasks.map((t) => t.statusId).filter((id) => id && known.has(id)));
    const shown = input.statuses.filter((s) => s.listId === null || used.has(s.id));
    for (const s of unify(shown, allKeyer)) add(s, true);
  }
  const place = (task: Task): number => {
    const status = task.statusId ? known.get(task.statusId) : undefined;
    if (!status) return 0;
    const at =
      byStatusId.get(status.id) ?? byKey.get(boardKeyer(status)) ?? byAllKey.get(allKeyer(status));
    if (at !== undefined) return at;
    const extra = column(`status:${status.id}`, status.name, status.isCompleted);
    extra.statusId = status.id;
    byStatusId.set(status.id, columns.length);
    columns.push(extra);
    return columns.length - 1;
  };
  const columnOf = ordered.map((task) => {
    const at = place(task);
    columns[at].taskIds.push(task.id);
    return at;
  });
  if (input.groupBy !== "status_swimlane") return { tasks: ordered, columns };

  const lanes = [
    ...input.lists.map((l) => ({ key: `list:${l.id}`, label: l.name })),
    { key: "none", label: "No list" },
  ];
  const laneOf = (task: Task) => {
    const at = input.lists.findIndex((l) => l.id === task.listId);
    return at < 0 ? lanes.length - 1 : at;
  };
  const swimlanes: BoardSwimlane[] = [];
  lanes.forEach((lane, index) => {
    const members = ordered
      .map((task, i) => ({ task, at: columnOf[i] }))
      .filter((m) => laneOf(m.task) === index);
    if (members.length === 0) return;
    swimlanes.push({
      ...lane,
      cells: Object.fromEntries(
        columns.map((c, at) => [c.key, members.filter((m) => m.at === at).map((m) => m.task.id)]),
      ),
    });
  });
  return { tasks: ordered, columns, swimlanes };
}
