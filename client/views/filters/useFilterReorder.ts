// Manual reorder of a filter's list: the entry shows the new order at once, then the service
// takes the full id order. Success refreshes every task entry (positions changed everywhere the
// tasks show); offline the order stays and waits in the outbox; a refusal puts the entry back and
// quietly refetches this filter, which shows the service's order.

import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import { qk } from "../../data";
import { optimisticWrite, useOptimisticPorts } from "../../data/optimistic";
import { api, type Task } from "../../protocol";
import { inOrder } from "../../viewKit/flatList/order";

export function useFilterReorder(name: string): (ids: string[]) => Promise<void> {
  const client = useQueryClient();
  const ports = useOptimisticPorts();
  return useCallback(
    async (ids: string[]) => {
      const key = qk.filterTasks(name);
      await client.cancelQueries({ queryKey: key, exact: true });
      await optimisticWrite(ports, {
        apply: () => {
          const before = client.getQueryData<Task[]>(key);
          client.setQueryData<Task[]>(key, (old) => (old ? inOrder(old, ids) : old));
          return () => client.setQueryData<Task[]>(key, before);
        },
        send: () => api.reorderTasks(ids),
        queue: { kind: "reorderTasks", ids },
        reconcile: () => client.invalidateQueries({ queryKey: qk.tasks() }),
        afterFailure: () => client.invalidateQueries({ queryKey: key, exact: true }),
      });
    },
    [client, ports, name],
  );
}
