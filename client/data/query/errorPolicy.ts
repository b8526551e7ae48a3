// How failures of cached reads and of the shared write runner reach the user.
//
// Reads: 401 and 404 are the normal signed-out path; 0 (no response), 502, 503 and 504 are
// transient outages that heal on the next observation, refetch or reconnect. Both are silent.
// Anything else is an error toast. Writes through the runner are silent only for 401 and 404.

import { isCancelledError } from "@tanstack/react-query";
import { ApiError } from "../../protocol";

export const READ_FALLBACK = "Couldn't load data. Please try again.";
export const WRITE_FALLBACK = "Couldn't save your change. Please try again.";

const SILENT_READ_STATUSES = new Set([0, 401, 404, 502, 503, 504]);
const SILENT_WRITE_STATUSES = new Set([401, 404]);

function statusOf(error: unknown): number | undefined {
  return error instanceof ApiError ? error.status : undefined;
}

/** Whether a failed read shows a toast. Cancelled fetches never do. */
export function readFailureToasts(error: unknown): boolean {
  if (isCancelledError(error)) return false;
  const status = statusOf(error);
  return status === undefined || !SILENT_READ_STATUSES.has(status);
}

/** Whether a failed write of the shared runner shows a toast. */
export function writeFailureToasts(error: unknown): boolean {
  if (isCancelledError(error)) return false;
  const status = statusOf(error);
  return status === undefined || !SILENT_WRITE_STATUSES.has(status);
}
