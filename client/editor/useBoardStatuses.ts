// The board statuses of a list as the task editors show them: the user's own statuses for their
// lists, the owner's for a list shared with them.

import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { queries } from "../data";
import type { Status } from "../protocol";
import { boardStatusesFor } from "../tasks";

const NO_STATUSES: Status[] = [];

export function useBoardStatuses(listId: string | null, shared: boolean): Status[] {
  const own = useQuery({ ...queries.statuses(), enabled: !!listId && !shared }).data;
  const owner = useQuery(queries.listStatuses(shared ? listId : null)).data;
  return useMemo(
    () => (listId ? boardStatusesFor((shared ? owner : own) ?? NO_STATUSES, listId) : []),
    [listId, shared, own, owner],
  );
}

/** Every status the user can see (for naming one that is not on a board). */
export function useAllStatuses(): Status[] {
  return useQuery(queries.statuses()).data ?? NO_STATUSES;
}
