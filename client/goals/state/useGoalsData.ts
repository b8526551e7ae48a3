// The goals as the page shows them: the service's records, brought up to date with this device's
// full task list and the completions, deletes and field changes in flight (model/progress.ts).

import { useQuery } from "@tanstack/react-query";
import { useEffect, useMemo, useState } from "react";
import { queries } from "../../data";
import {
  getCompletionOverride,
  isPendingDelete,
  subscribeCompletion,
  subscribeTaskPatches,
  usePendingDeleteVersion,
  withHeldPatches,
} from "../../data/optimistic";
import type { Goal, KeyResult, Task } from "../../protocol";
import { liveGoal, tasksById, type LiveTasks } from "../model/progress";

/** A key result as older records may carry it: a single `linkedTaskId` instead of the array. */
type StoredKeyResult = Omit<KeyResult, "linkedTaskIds"> & {
  linkedTaskIds?: string[];
  linkedTaskId?: string | null;
};

export function readKeyResult(kr: StoredKeyResult): KeyResult {
  if (Array.isArray(kr.linkedTaskIds)) return kr as KeyResult;
  const { linkedTaskId, ...rest } = kr;
  return { ...rest, linkedTaskIds: linkedTaskId ? [linkedTaskId] : [] };
}

function readGoal(goal: Goal): Goal {
  return { ...goal, keyResults: (goal.keyResults ?? []).map(readKeyResult) };
}

/** A number that changes whenever the store `subscribe` watches changes. */
function useStoreVersion(subscribe: (listener: () => void) => () => void): number {
  const [version, setVersion] = useState(0);
  useEffect(() => subscribe(() => setVersion((v) => v + 1)), [subscribe]);
  return version;
}

export interface GoalsData {
  /** Undefined while loading. */
  goals: Goal[] | undefined;
  /** When the goals last arrived from the service. */
  arrivedAt: number;
  live: LiveTasks;
  byId: Map<string, Task>;
}

export function useGoalsData(): GoalsData {
  // Progress follows work done anywhere (other devices, other views), so opening the page asks
  // for the goals again whatever the cache holds. The task list follows the task caches' rules:
  // the optimistic operations patch it, and a refetch now would undo a change still in flight.
  const goalsEntry = useQuery({ ...queries.goals<Goal[]>(), refetchOnMount: "always" });
  const tasksEntry = useQuery(queries.goalLinkedTasks());
  const lists = useQuery(queries.lists()).data ?? undefined;
  const completions = useStoreVersion(subscribeCompletion);
  const patches = useStoreVersion(subscribeTaskPatches);
  const deletes = usePendingDeleteVersion();
  // Changes on their way (a move, an edit) stand over a read that came back meanwhile.
  const read = Array.isArray(tasksEntry.data) ? tasksEntry.data : undefined;
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const tasks = useMemo(() => (read ? withHeldPatches(read) : undefined), [read, patches]);
  const tasksCurrent = tasksEntry.dataUpdatedAt >= goalsEntry.dataUpdatedAt;

  const live = useMemo<LiveTasks>(
    () => ({
      tasks,
      tasksCurrent,
      lists,
      done: (id, serverDone) => getCompletionOverride(id) ?? serverDone,
      pendingDelete: isPendingDelete,
    }),
    // The override stores are read through their versions.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [tasks, tasksCurrent, lists, completions, deletes],
  );
  const byId = useMemo(() => tasksById(tasks), [tasks]);
  const served = Array.isArray(goalsEntry.data) ? goalsEntry.data : undefined;
  const goals = useMemo(
    () => served?.map((goal) => liveGoal(readGoal(goal), live, byId)),
    [served, live, byId],
  );
  return { goals, arrivedAt: goalsEntry.dataUpdatedAt, live, byId };
}
