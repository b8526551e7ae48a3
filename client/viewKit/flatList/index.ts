// The flat task list shared by the smart filters and the dashboard. See CONTEXT.md.

export { FlatTaskList, type FlatTaskListProps } from "./FlatTaskList";
export {
  FLAT_TASK_DRAG,
  FlatTaskDragPreview,
  verticalOnly,
  type FlatTaskDragData,
} from "./dragRows";
export { inOrder, moveId } from "./order";
export { listBadgeFor, spansSeveralLists } from "./rowLabels";
