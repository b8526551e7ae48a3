// The dashboard's due-date changes as views call them (see ops/dashboardDue.ts).

import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import { rescheduleOnDashboard, type DueChange } from "./ops/dashboardDue";
import { useOptimisticPorts } from "./hooks";
import type { WriteOutcome } from "./optimisticWrite";

/** New due dates for tasks the dashboard shows; resolves when the change has ended. */
export function useDashboardReschedule(): (
  changes: readonly DueChange[],
  failureMessage: string,
) => Promise<WriteOutcome<unknown>> {
  const client = useQueryClient();
  const ports = useOptimisticPorts();
  return useCallback(
    (changes, failureMessage) => rescheduleOnDashboard({ client, ports }, changes, failureMessage),
    [client, ports],
  );
}
