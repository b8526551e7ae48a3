// The task being dragged between the grid, the backlog rail and month cells. The browser hides a
// drag's data until the drop, so while it hovers the grid reads the task, its grab offset and its
// length from here; the data transfer carries the id for the drop itself.

export const TASK_DRAG_TYPE = "application/x-tasklist-task";

export interface TaskDrag {
  taskId: string;
  /** Pointer distance below the block's top edge when the drag began; 0 from the rail. */
  grabOffset: number;
  /** The block's effective length in minutes. */
  minutes: number;
}

let current: TaskDrag | null = null;

export function beginTaskDrag(event: DragEvent | React.DragEvent, drag: TaskDrag): void {
  current = drag;
  const transfer = event.dataTransfer;
  if (!transfer) return;
  transfer.effectAllowed = "move";
  transfer.setData(TASK_DRAG_TYPE, drag.taskId);
  transfer.setData("text/plain", drag.taskId);
}

export function currentTaskDrag(): TaskDrag | null {
  return current;
}

export function endTaskDrag(): void {
  current = null;
}

/** Whether a drag over a target carries a task. */
export function carriesTask(event: React.DragEvent): boolean {
  return current !== null || Array.from(event.dataTransfer?.types ?? []).includes(TASK_DRAG_TYPE);
}

/** The dragged task's id at the drop. */
export function droppedTaskId(event: React.DragEvent): string | null {
  const id = event.dataTransfer?.getData(TASK_DRAG_TYPE) || current?.taskId || "";
  return id === "" ? null : id;
}
