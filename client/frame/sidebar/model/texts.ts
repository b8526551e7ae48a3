// The sidebar's texts that depend on data: who the user is, what a shared badge says, and the
// messages of archiving, deleting and the folder prompt.

import type { ListNode, User } from "../../../protocol";

/** `displayName`, else the part of the e-mail before "@", else "You". */
export function displayNameOf(user: Pick<User, "displayName" | "email">): string {
  const name = user.displayName?.trim();
  if (name) return name;
  const local = user.email.split("@")[0]?.trim();
  return local || "You";
}

/** The upper-case first letter of the display name (for the round badge). */
export function initialOf(name: string): string {
  return Array.from(name)[0]?.toUpperCase() ?? "?";
}

/** The hover text of a shared list's badge. */
export function sharedHint(list: Pick<ListNode, "access" | "sharedBy">): string {
  if (list.access === "owner") return "Shared with others";
  const who = list.sharedBy?.trim() || "someone";
  const can = list.access === "write" ? "can edit" : "view only";
  return `Shared by ${who} · ${can}`;
}

export function actionsLabel(name: string): string {
  return `Actions for ${name}`;
}

export function archivedMessage(name: string): string {
  return `Archived "${name}"`;
}

export function deleteListMessage(name: string): string {
  return `Delete list "${name}" and everything inside it?`;
}

export function deleteArchivedMessage(name: string): string {
  return `Permanently delete archived list "${name}" and everything inside it? This cannot be undone.`;
}

/** The folder prompt's name field starts as the target's name, " & ", the dragged list's. */
export function folderNameFor(targetName: string, draggedName: string): string {
  return `${targetName} & ${draggedName}`;
}

export function workspaceHint(name: string): string {
  return `Workspace: ${name}`;
}
