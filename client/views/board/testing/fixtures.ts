// Small records for the board's tests.

import type { Board, BoardColumn, Status, Task } from "../../../protocol";
import { statusRecord, taskRecord } from "../../../protocol/testing/records";

export function task(id: string, fields: Partial<Task> = {}): Task {
  return taskRecord({ id, subtaskCount: 0, attachmentCount: 0, ...fields });
}

export function status(id: string, fields: Partial<Status> = {}): Status {
  return statusRecord({ id, ...fields });
}

export function column(key: string, taskIds: string[] = [], fields: Partial<BoardColumn> = {}) {
  return { key, label: key, taskIds, isCompleted: false, ...fields } satisfies BoardColumn;
}

export function board(columns: BoardColumn[], tasks: Task[]): Board {
  return { columns, tasks };
}
