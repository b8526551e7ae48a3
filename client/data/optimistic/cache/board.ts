// Pure edits of a board entry (`Board`: the flat task list plus the column and swimlane id
// lists). Untouched parts keep their identity; nothing matched returns the board itself.

import type { Board, BoardColumn, BoardSwimlane, Task } from "../../../protocol";

function mapTasks(board: Board, taskId: string, edit: (task: Task) => Task | null): Board {
  let out: Task[] | null = null;
  for (let index = 0; index < board.tasks.length; index += 1) {
    const task = board.tasks[index];
    const next = task.id === taskId ? edit(task) : task;
    if (next !== task && out === null) out = board.tasks.slice(0, index);
    if (out !== null && next !== null) out.push(next);
  }
  return out === null ? board : { ...board, tasks: out };
}

/** Merges a field patch into the board's task with the id. */
export function patchBoardTask(board: Board, taskId: string, patch: Partial<Task>): Board {
  return mapTasks(board, taskId, (task) => ({ ...task, ...patch }));
}

function withoutId(ids: string[], taskId: string): string[] {
  return ids.includes(taskId) ? ids.filter((id) => id !== taskId) : ids;
}

function columnsWithout(columns: BoardColumn[], taskId: string): BoardColumn[] {
  let changed = false;
  const next = columns.map((column) => {
    const taskIds = withoutId(column.taskIds, taskId);
    if (taskIds === column.taskIds) return column;
    changed = true;
    return { ...column, taskIds };
  });
  return changed ? next : columns;
}

function lanesWithout(lanes: BoardSwimlane[], taskId: string): BoardSwimlane[] {
  let changed = false;
  const next = lanes.map((lane) => {
    let cells: Record<string, string[]> | null = null;
    for (const [key, ids] of Object.entries(lane.cells)) {
      const kept = withoutId(ids, taskId);
      if (kept !== ids) (cells ??= { ...lane.cells })[key] = kept;
    }
    if (cells === null) return lane;
    changed = true;
    return { ...lane, cells };
  });
  return changed ? next : lanes;
}

/** Removes the task from the board: its record and its id in every column and swimlane cell. */
export function removeFromBoard(board: Board, taskId: string): Board {
  const withoutTask = mapTasks(board, taskId, () => null);
  const columns = columnsWithout(board.columns, taskId);
  const swimlanes = board.swimlanes && lanesWithout(board.swimlanes, taskId);
  if (withoutTask === board && columns === board.columns && swimlanes === board.swimlanes) {
    return board;
  }
  return { ...withoutTask, columns, ...(swimlanes ? { swimlanes } : {}) };
}

/** Adds a card: the id at the end of the column with the key, the task at the end of `tasks`. */
export function addCard(board: Board, columnKey: string, task: Task): Board {
  return {
    ...board,
    tasks: [...board.tasks, task],
    columns: board.columns.map((column) =>
      column.key === columnKey ? { ...column, taskIds: [...column.taskIds, task.id] } : column,
    ),
  };
}

/** Takes a card back out: its id from the column with the key and its task from `tasks`. */
export function removeCard(board: Board, columnKey: string, taskId: string): Board {
  const withoutTask = mapTasks(board, taskId, () => null);
  let changed = withoutTask !== board;
  const columns = board.columns.map((column) => {
    if (column.key !== columnKey) return column;
    const taskIds = withoutId(column.taskIds, taskId);
    if (taskIds === column.taskIds) return column;
    changed = true;
    return { ...column, taskIds };
  });
  return changed ? { ...withoutTask, columns } : board;
}

export function isBoard(value: unknown): value is Board {
  return (
    typeof value === "object" &&
    value !== null &&
    Array.isArray((value as Board).tasks) &&
    Array.isArray((value as Board).columns)
  );
}
