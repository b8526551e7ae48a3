// Every store empty, as at application start (for tests).

import { resetCompletionOverrides } from "./completion";
import { resetPendingDeletes } from "./pendingDeletes";
import { resetScheduleOverrides } from "./schedule";
import { resetTaskPatches } from "./taskPatches";
import { resetUploading } from "./uploading";

export function resetOptimisticStores(): void {
  resetCompletionOverrides();
  resetPendingDeletes();
  resetScheduleOverrides();
  resetTaskPatches();
  resetUploading();
}
