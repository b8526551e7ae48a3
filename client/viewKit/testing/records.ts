// Small task, list and status records for the task views' tests.

import type { ListNode, Status, TaskNode } from "../../protocol";
import { listRecord, statusRecord, taskRecord } from "../../protocol/testing/records";

let clock = 0;

/** A task node with sensible defaults; later tasks are modified later. */
export function node(id: string, fields: Partial<TaskNode> = {}): TaskNode {
  clock += 1;
  const stamp = new Date(Date.UTC(2026, 0, 1, 0, 0, clock)).toISOString();
  return {
    ...taskRecord({
      id,
      position: clock,
      createdAt: stamp,
      updatedAt: stamp,
      subtaskCount: fields.children?.length ?? 0,
      attachmentCount: 0,
    }),
    children: [],
    ...fields,
  };
}

export function list(id: string, fields: Partial<ListNode> = {}): ListNode {
  return listRecord({ id, name: `List ${id}`, ...fields });
}

export function status(id: string, fields: Partial<Status> = {}): Status {
  return statusRecord({ id, color: "#888888", ...fields });
}
