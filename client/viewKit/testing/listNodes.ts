// Small records for the filter tests.

import type { ListNode } from "../../protocol";
import { listRecord } from "../../protocol/testing/records";

/** A list named by its upper-cased id, with no notifications. */
export function listNode(
  id: string,
  extra: Partial<ListNode> = {},
  children: ListNode[] = [],
): ListNode {
  return listRecord({
    id,
    name: id.toUpperCase(),
    children,
    notifyTaskAdded: false,
    notifyTaskCompleted: false,
    ...extra,
  });
}

/** An instant `days` from today's local date at the given local hour. */
export function localDay(days: number, hour = 12, minute = 0): string {
  const now = new Date();
  return new Date(
    now.getFullYear(),
    now.getMonth(),
    now.getDate() + days,
    hour,
    minute,
  ).toISOString();
}
