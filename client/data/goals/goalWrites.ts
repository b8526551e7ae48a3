// Changes to goals and key results. The service answers each with the whole goal as it now
// computes it; that answer replaces the cached copy at once and the refresh after a change
// follows. A change the service refuses (or that cannot reach it) is reported to the caller only:
// the goals page keeps its form open and shows what it showed before. Typing a key result's
// current value shows at once, through the one optimistic write.

import type { QueryClient } from "@tanstack/react-query";
import { api, type Goal, type GoalInput, type KeyResultInput } from "../../protocol";
import { qk } from "../query/keys";
import { refreshAfterChange } from "../query/refresh";
import { optimisticWrite, type WriteOutcome } from "../optimistic/optimisticWrite";
import type { OpContext } from "../optimistic/ports";

function cachedGoals(client: QueryClient): Goal[] | undefined {
  const data = client.getQueryData<unknown>(qk.goals());
  return Array.isArray(data) ? (data as Goal[]) : undefined;
}

/**
 * A read of the goals still on its way answers from before this change: it is dropped, and the
 * refresh after the change asks again.
 */
function cancelGoalReads(client: QueryClient): void {
  void client.cancelQueries({ queryKey: qk.goals() });
}

/** Puts the goal in place of its cached copy, or at the end when the list does not hold it. */
export function storeGoal(client: QueryClient, goal: Goal): void {
  cancelGoalReads(client);
  const goals = cachedGoals(client);
  if (!goals) return;
  const at = goals.findIndex((g) => g.id === goal.id);
  client.setQueryData<Goal[]>(
    qk.goals(),
    at < 0 ? [...goals, goal] : goals.map((g, i) => (i === at ? goal : g)),
  );
}

function dropGoal(client: QueryClient, goalId: string): void {
  cancelGoalReads(client);
  const goals = cachedGoals(client);
  if (goals?.some((g) => g.id === goalId)) {
    client.setQueryData<Goal[]>(
      qk.goals(),
      goals.filter((g) => g.id !== goalId),
    );
  }
}

/** Sends a change answered by the whole goal; the goal, or null when it did not go through. */
async function goalChange({ client }: OpContext, send: () => Promise<Goal>): Promise<Goal | null> {
  let goal: Goal;
  try {
    goal = await send();
  } catch {
    return null;
  }
  storeGoal(client, goal);
  await refreshAfterChange(client).catch(() => {});
  return goal;
}

export function createGoal(ctx: OpContext, input: GoalInput & { name: string }) {
  return goalChange(ctx, () => api.createGoal(input));
}

export async function updateGoal(ctx: OpContext, goalId: string, changes: GoalInput) {
  return (await goalChange(ctx, () => api.updateGoal(goalId, changes))) !== null;
}

export async function deleteGoal({ client }: OpContext, goalId: string): Promise<boolean> {
  try {
    await api.deleteGoal(goalId);
  } catch {
    return false;
  }
  dropGoal(client, goalId);
  await refreshAfterChange(client).catch(() => {});
  return true;
}

export async function addKeyResult(
  ctx: OpContext,
  goalId: string,
  input: KeyResultInput & { title: string },
) {
  return (await goalChange(ctx, () => api.addKeyResult(goalId, input))) !== null;
}

export async function updateKeyResult(
  ctx: OpContext,
  keyResultId: string,
  changes: KeyResultInput,
) {
  return (await goalChange(ctx, () => api.updateKeyResult(keyResultId, changes))) !== null;
}

export async function deleteKeyResult(ctx: OpContext, keyResultId: string) {
  return (await goalChange(ctx, () => api.deleteKeyResult(keyResultId))) !== null;
}

/**
 * A metric key result's new current value: shown at once (the goals page recomputes progress
 * from it), then sent. Refused or unreachable, the shown value goes back to what it was.
 */
export function setKeyResultValue(
  { client, ports }: OpContext,
  keyResultId: string,
  currentValue: number,
): Promise<WriteOutcome<Goal>> {
  return optimisticWrite(ports, {
    apply: () => {
      cancelGoalReads(client);
      const before = cachedGoals(client);
      if (!before) return () => {};
      const shown = before.map((goal) =>
        goal.keyResults.some((kr) => kr.id === keyResultId)
          ? {
              ...goal,
              keyResults: goal.keyResults.map((kr) =>
                kr.id === keyResultId ? { ...kr, currentValue } : kr,
              ),
            }
          : goal,
      );
      client.setQueryData(qk.goals(), shown);
      // Put back only what this write showed: a refetch since then knows better.
      const stands = client.getQueryData(qk.goals());
      return () => {
        if (client.getQueryData(qk.goals()) === stands) client.setQueryData(qk.goals(), before);
      };
    },
    send: () => api.updateKeyResult(keyResultId, { currentValue }),
    reconcile: (goal) => {
      storeGoal(client, goal);
      void refreshAfterChange(client).catch(() => {});
    },
  });
}
