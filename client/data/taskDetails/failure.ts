// How the sections tell of a failed write: the service's own message when it gave one (a refused
// loop names the task), the section's fixed sentence when the service was not reached.

import { ApiError } from "../../protocol";
import { isOfflineError } from "../outbox";
import { toast, toastError } from "../ports/services";

export function sectionFailure(error: unknown, fallback: string): void {
  if (isOfflineError(error) || !(error instanceof ApiError) || error.status >= 500) {
    toast.error(fallback);
  } else {
    toastError(error, fallback);
  }
}
