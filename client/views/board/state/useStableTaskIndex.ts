// Task id → the board's task, keeping the previous object for a task whose record did not change,
// so memoised cards redraw only for the tasks that did.

import { useMemo } from "react";
import type { Task } from "../../../protocol";
import { StableTasks } from "../../../viewKit/model/stableTasks";

export function useStableTaskIndex(tasks: readonly Task[]): ReadonlyMap<string, Task> {
  const stable = useMemo(() => new StableTasks<Task>(), []);
  return useMemo(() => {
    stable.begin();
    return new Map(tasks.map((task) => [task.id, stable.get(task)]));
  }, [stable, tasks]);
}
