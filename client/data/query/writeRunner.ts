// The shared write runner, for the few writes that leave their failure handling to the data layer
// (the list view-mode save, the notification switch). Like reads it waits while offline and runs
// when connectivity returns; a failure is silent for 401 and 404 and otherwise an error toast.

import { useMutation, type Mutation, type QueryClient } from "@tanstack/react-query";

const WRITE_RUNNER_META = { writeRunner: true } as const;

export function isWriteRunnerMutation(mutation: Pick<Mutation, "meta"> | undefined): boolean {
  return mutation?.meta?.writeRunner === true;
}

/** A view's write through the runner: `mutate(variables)` sends it. */
export function useWriteRunner<TData, TVariables = void>(
  write: (variables: TVariables) => Promise<TData>,
) {
  return useMutation({ mutationFn: write, meta: WRITE_RUNNER_META });
}

/**
 * Runs one write through the runner outside a view. Resolves with its result, or with nothing when
 * it failed (the failure has already been reported by the policy).
 */
export async function runWrite<T>(
  client: QueryClient,
  write: () => Promise<T>,
): Promise<T | undefined> {
  const mutation = client.getMutationCache().build<T, Error, void, unknown>(client, {
    mutationFn: write,
    meta: WRITE_RUNNER_META,
  });
  try {
    return await mutation.execute(undefined);
  } catch {
    return undefined;
  }
}
