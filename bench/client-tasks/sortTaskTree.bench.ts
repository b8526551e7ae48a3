// sortTaskTree over 10,000 tasks (about half of them subtasks, several levels deep) in every mode.
import { bench, describe } from "vitest";
import { SORT_MODES } from "../../client/tasks/sorting/sortModes";
import { sortTaskTree } from "../../client/tasks/sorting/sortTasks";
import { makeForest } from "../../client/tasks/sorting/testForest";

const forest = makeForest(10_000, 42, 0.5);
const flat = makeForest(10_000, 43, 0);

describe("sortTaskTree, 10,000 tasks with subtasks", () => {
  for (const mode of SORT_MODES) {
    bench(mode, () => {
      sortTaskTree(forest, mode);
    });
  }
});

describe("sortTaskTree, 10,000 top-level tasks", () => {
  for (const mode of SORT_MODES) {
    bench(mode, () => {
      sortTaskTree(flat, mode);
    });
  }
});
