// The named invalidation sets.

import { useQueryClient, type Query, type QueryClient } from "@tanstack/react-query";
import { useCallback } from "react";

/** Families refreshed after the user changes tasks, lists or workspaces. */
export const REFRESH_KEYS = [
  "tasks",
  "board",
  "dashboard",
  "focus",
  "lists",
  "archivedLists",
  "workspaces",
  "subtree",
  "taskActivity",
  "notes",
  "labels",
  "goals",
  "notifications",
  "links",
  "backlinks",
  "organize",
  "quoteReminder",
] as const;

/** A predicate matching entries whose first key element is one of `families`. */
export function inFamilies(families: readonly string[]): (query: Query) => boolean {
  const names = new Set(families);
  return (query) => names.has(query.queryKey[0] as string);
}

/**
 * Invalidates every entry of the given families: active ones refetch at once, the others when
 * next observed. Resolves when the refetches it started have finished.
 */
export function invalidateFamilies(
  client: QueryClient,
  families: readonly string[],
): Promise<void> {
  return client.invalidateQueries({ predicate: inFamilies(families) });
}

/** The refresh after a change. */
export function refreshAfterChange(client: QueryClient): Promise<void> {
  return invalidateFamilies(client, REFRESH_KEYS);
}

/** Everything (after a sign-in, and after the outbox has drained). */
export function invalidateEverything(client: QueryClient): Promise<void> {
  return client.invalidateQueries();
}

/** The refresh after a change, for views: call it once the service has confirmed the change. */
export function useRefresh(): () => Promise<void> {
  const client = useQueryClient();
  return useCallback(() => refreshAfterChange(client), [client]);
}
