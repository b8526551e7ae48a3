// Manual reorder of a filter's list: the entry shows the new order at once, then the service
// takes the full id order. Success refreshes every task entry (positions changed everywhere the
// tasks show); a failure quietly refetches this filter, which restores the service's order.

import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import { qk } from "../../data";
import { api, type Task } from "../../protocol";
import { inOrder } from "../../viewKit/flatList/order";

export function useFilterReorder(name: string): (ids: string[]) => Promise<void> {
  const client = useQueryClient();
  return useCallback(
    async (ids: string[]) => {
      const key = qk.filterTasks(name);
      await client.cancelQueries({ queryKey: key, exact: true });
      client.setQueryData<Task[]>(key, (old) => (old ? inOrder(old, ids) : old));
      try {
        await api.reorderTasks(ids);
      } catch {
        await client.invalidateQueries({ queryKey: key, exact: true });
        return;
      }
      await client.invalidateQueries({ queryKey: qk.tasks() });
    },
    [client, name],
  );
}
