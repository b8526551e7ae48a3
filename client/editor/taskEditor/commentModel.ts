// How comments read: threads, the author's name and initials, and their age.

import type { CommentAuthor, TaskComment } from "../../protocol";

export interface CommentThread {
  comment: TaskComment;
  replies: TaskComment[];
}

/** Every top-level comment in the service's order, each with its replies. */
export function commentThreads(comments: readonly TaskComment[]): CommentThread[] {
  const ids = new Set(comments.map((c) => c.id));
  const threads: CommentThread[] = [];
  const byId = new Map<string, CommentThread>();
  for (const comment of comments) {
    if (comment.parentId && ids.has(comment.parentId)) continue;
    const thread = { comment, replies: [] };
    threads.push(thread);
    byId.set(comment.id, thread);
  }
  for (const comment of comments) {
    if (comment.parentId) byId.get(comment.parentId)?.replies.push(comment);
  }
  return threads;
}

/** The name people go by: the display name, else the e-mail's local part, else the address. */
export function personName(person: Pick<CommentAuthor, "displayName" | "email"> | null): string {
  if (!person) return "";
  if (person.displayName?.trim()) return person.displayName.trim();
  const local = person.email.split("@")[0];
  return local || person.email;
}

export const ASSISTANT_NAME = "Tuvo";

export function authorName(comment: TaskComment): string {
  return comment.authorKind === "tuvo" ? ASSISTANT_NAME : personName(comment.author);
}

/** Two letters of a one-word name, else the first letters of the first and last words; "?". */
export function initials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "?";
  if (words.length === 1) return [...words[0]].slice(0, 2).join("").toUpperCase();
  return `${[...words[0]][0]}${[...words[words.length - 1]][0]}`.toUpperCase();
}

/** "just now", "5m ago", "3h ago", "2d ago", else the short month and day. */
export function ageText(iso: string, now: Date, locale?: string): string {
  const at = new Date(iso);
  const seconds = (now.getTime() - at.getTime()) / 1000;
  if (seconds < 45) return "just now";
  const minutes = seconds / 60;
  if (minutes < 60) return `${Math.round(minutes)}m ago`;
  const hours = minutes / 60;
  if (hours < 24) return `${Math.round(hours)}h ago`;
  const days = hours / 24;
  if (days < 7) return `${Math.round(days)}d ago`;
  return at.toLocaleDateString(locale, { month: "short", day: "numeric" });
}
