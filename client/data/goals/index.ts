// Goal and key-result changes (the reads are catalogue entries: `queries.goals`,
// `queries.goalHistory`, `queries.goalLinkedTasks`, `queries.goalPickerTasks`).

export {
  addKeyResult,
  createGoal,
  deleteGoal,
  deleteKeyResult,
  setKeyResultValue,
  storeGoal,
  updateGoal,
  updateKeyResult,
} from "./goalWrites";
export { useGoalWrites, type GoalWrites } from "./useGoalWrites";
