// Small records for the board's tests.

import type { Board, BoardColumn, Status, Task } from "../../../protocol";

export function task(id: string, fields: Partial<Task> = {}): Task {
  return {
    id,
    title: `Task ${id}`,
    description: "",
    listId: "l1",
    parentTaskId: null,
    statusId: null,
    priority: 0,
    position: 0,
    dueAt: null,
    startAt: null,
    completedAt: null,
    hideUntil: null,
    remindAt: null,
    contextTags: [],
    effort: null,
    isNextAction: false,
    recurrence: null,
    type: null,
    bestTime: null,
    assigneeId: null,
    createdAt: "2026-04-01T09:00:00.000Z",
    updatedAt: "2026-04-01T09:00:00.000Z",
    subtaskCount: 0,
    attachmentCount: 0,
    ...fields,
  };
}

export function status(id: string, fields: Partial<Status> = {}): Status {
  return {
    id,
    name: id,
    listId: null,
    position: 0,
    color: null,
    isCompleted: false,
    canonicalKey: null,
    ...fields,
  };
}

export function column(key: string, taskIds: string[] = [], fields: Partial<BoardColumn> = {}) {
  return { key, label: key, taskIds, isCompleted: false, ...fields } satisfies BoardColumn;
}

export function board(columns: BoardColumn[], tasks: Task[]): Board {
  return { columns, tasks };
}
