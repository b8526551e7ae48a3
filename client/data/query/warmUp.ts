// The warm-up after sign-in, as plain functions: the entries prefetched together, the two tree
// jobs per list, and a runner that keeps at most four requests in flight.

import type { QueryClient } from "@tanstack/react-query";
import type { ListNode, ListViewStates, ListViewState } from "../../protocol";
import { queries } from "./catalogue";

/** Tree requests in flight at once during the warm-up. */
export const CONCURRENCY = 4;

/** Prefetches the entries most views need, all started together, in catalogue order. */
export function prefetchBasics(client: QueryClient, hidden: readonly string[]): void {
  void client.prefetchQuery(queries.statuses());
  void client.prefetchQuery(queries.workspaces());
  void client.prefetchQuery(queries.listViewPrefs());
  void client.prefetchQuery(queries.listViewStates());
  void client.prefetchQuery(queries.dashboard(hidden));
  void client.prefetchQuery(queries.focus(hidden));
  void client.prefetchQuery(queries.labels());
  void client.prefetchQuery(queries.notes({}));
  void client.prefetchQuery(queries.taskTypes());
  void client.prefetchQuery(queries.calendarAccounts());
  void client.prefetchQuery(queries.calendarPrefs());
  void client.prefetchQuery(queries.recurringBlocks());
  void client.prefetchQuery(queries.goals());
}

export type WarmJob = () => Promise<void>;

/**
 * Two jobs per live list, depth first (each node before its children, folders included): the
 * list view's tree, then the timeline's. Flags come from the node's effective saved view: the
 * personal view, else the list's default view, else none.
 */
export function treeJobs(
  client: QueryClient,
  lists: readonly ListNode[],
  viewStates: ListViewStates | null | undefined,
): WarmJob[] {
  const jobs: WarmJob[] = [];
  const visit = (node: ListNode) => {
    if (node.isArchived) return;
    const scope = node.isFolder ? "nested" : "list";
    const view: Partial<ListViewState> | null = viewStates?.[node.id] ?? node.defaultView ?? null;
    const tree = queries.taskTree(node.id, scope, view?.completed ?? false, view?.hidden ?? false);
    const gantt = queries.ganttTree(node.id, scope);
    jobs.push(
      () => client.prefetchQuery(tree),
      () => client.prefetchQuery(gantt),
    );
    for (const child of node.children ?? []) visit(child);
  };
  for (const root of lists) visit(root);
  return jobs;
}

/**
 * Runs the jobs with at most `limit` in flight: `limit` workers each take the next job in order
 * until none is left. A failed job is ignored. `stopped` ends the batch early (a newer one began).
 */
export async function runLimited(
  jobs: readonly WarmJob[],
  limit: number = CONCURRENCY,
  stopped: () => boolean = () => false,
): Promise<void> {
  let next = 0;
  const worker = async () => {
    while (next < jobs.length && !stopped()) {
      const job = jobs[next++];
      try {
        await job();
      } catch {
        // A failed job never stops the batch.
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(limit, jobs.length) }, worker));
}
