// What the assistant says when a turn fails: a turn of its own, never a toast.

import { isApiError } from "../../protocol";

export const UNCONFIGURED_TEXT =
  "Tuvo isn't switched on yet — an OpenRouter API key needs to be set on the server.";
export const TIMEOUT_TEXT =
  "That took me too long — I timed out before finishing. Editing a big note can be slow; please try again, or ask for a smaller change.";
export const UNREACHABLE_TEXT = "I couldn't reach my brain just now. Please try again in a moment.";
export const GENERIC_FAILURE_TEXT = "Something went wrong on my end. Please try again.";

export function failureText(error: unknown): string {
  if (!isApiError(error)) return GENERIC_FAILURE_TEXT;
  if (error.code === "AI_UNCONFIGURED") return UNCONFIGURED_TEXT;
  if (error.code === "AI_QUOTA_EXCEEDED") return error.message || GENERIC_FAILURE_TEXT;
  if (error.code === "AI_TIMEOUT") return TIMEOUT_TEXT;
  if (error.status === 502 || error.status === 504) return UNREACHABLE_TEXT;
  return GENERIC_FAILURE_TEXT;
}
