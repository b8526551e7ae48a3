// The goal changes bound to the view's query cache (see goalWrites.ts).

import { useQueryClient } from "@tanstack/react-query";
import { useMemo } from "react";
import type { GoalInput, KeyResultInput } from "../../protocol";
import { useOptimisticPorts } from "../optimistic/hooks";
import * as writes from "./goalWrites";

export function useGoalWrites() {
  const client = useQueryClient();
  const ports = useOptimisticPorts();
  return useMemo(() => {
    const ctx = { client, ports };
    return {
      createGoal: (input: GoalInput & { name: string }) => writes.createGoal(ctx, input),
      updateGoal: (goalId: string, changes: GoalInput) => writes.updateGoal(ctx, goalId, changes),
      deleteGoal: (goalId: string) => writes.deleteGoal(ctx, goalId),
      addKeyResult: (goalId: string, input: KeyResultInput & { title: string }) =>
        writes.addKeyResult(ctx, goalId, input),
      updateKeyResult: (keyResultId: string, changes: KeyResultInput) =>
        writes.updateKeyResult(ctx, keyResultId, changes),
      deleteKeyResult: (keyResultId: string) => writes.deleteKeyResult(ctx, keyResultId),
      setKeyResultValue: (keyResultId: string, value: number) =>
        writes.setKeyResultValue(ctx, keyResultId, value),
    };
  }, [client, ports]);
}

export type GoalWrites = ReturnType<typeof useGoalWrites>;
