// The rituals' texts that depend on counts.

export const PLAN_FAILED = "Couldn't plan your day.";
export const REVIEW_FAILED = "Couldn't load your shutdown review.";
export const NOTE_FAILED = "Couldn't save your shutdown note.";
export const NOTE_SAVED = "Day closed out — journal saved.";

export function committedMessage(n: number): string {
  return `Plan committed — ${n} ${n === 1 ? "task" : "tasks"} scheduled.`;
}

/** "Proposed plan · {placed} placed · {h}h free", h to one decimal. */
export function planHeading(placed: number, freeMinutes: number): string {
  const hours = Math.round((freeMinutes / 60) * 10) / 10;
  return `Proposed plan · ${placed} placed · ${hours}h free`;
}

export function commitLabel(placed: number, committing: boolean): string {
  if (committing) return "Scheduling…";
  return placed > 0 ? `Commit plan (${placed})` : "Commit plan";
}

/** Minutes east of UTC here and now (+120 two hours ahead of UTC). */
export function minutesEast(now: Date = new Date()): number {
  return 0 - now.getTimezoneOffset() || 0;
}

/** The shutdown note's body: trimmed fields, each left out when empty. */
export function shutdownNoteBody(
  journal: string,
  handoff: string,
): {
  journal?: string;
  handoff?: string;
} {
  const body: { journal?: string; handoff?: string } = {};
  if (journal.trim()) body.journal = journal.trim();
  if (handoff.trim()) body.handoff = handoff.trim();
  return body;
}
