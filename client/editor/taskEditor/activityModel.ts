// How a history entry reads: who did it and what they did.

import type { TaskActivity } from "../../protocol";
import { ASSISTANT_NAME, personName } from "./commentModel";

export interface ActivityWho {
  name: string;
  /** The assistant's entry ("AI" badge). */
  assistant: boolean;
}

export function activityWho(entry: TaskActivity): ActivityWho {
  if (entry.source === "tuvo") return { name: ASSISTANT_NAME, assistant: true };
  const name = personName(entry.actor);
  if (name) return { name, assistant: false };
  if (entry.source === "api") return { name: "The API", assistant: false };
  return { name: "Someone", assistant: false };
}

export function activityWhat(entry: TaskActivity, locale?: string): string {
  switch (entry.kind) {
    case "created":
      return "created this task";
    case "completed":
      return "marked it complete";
    case "reopened":
      return "reopened it";
    case "rescheduled": {
      if (!entry.detail) return "cleared the due date";
      const day = new Date(entry.detail).toLocaleDateString(locale, {
        month: "short",
        day: "numeric",
      });
      return `set the due date to ${day}`;
    }
    case "edited":
      return entry.detail ? `edited ${entry.detail.toLowerCase()}` : "edited it";
    default:
      return "updated it";
  }
}

export type ActivityGlyph = "completed" | "reopened" | "rescheduled" | "created" | "edited";

export function activityGlyph(kind: string): ActivityGlyph {
  return kind === "completed" || kind === "reopened" || kind === "rescheduled" || kind === "created"
    ? kind
    : "edited";
}
