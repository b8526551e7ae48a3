// Small `ListNode` fixtures for the sidebar's tests.

import type { ListNode } from "../../../../protocol";
import { listRecord } from "../../../../protocol/testing/records";

/** A list with `id` as its name, owned by the user, with the given children and overrides. */
export function node(
  id: string,
  children: ListNode[] = [],
  overrides: Partial<ListNode> = {},
): ListNode {
  const built = listRecord({ id, children, ...overrides });
  for (const child of children) child.parentListId = id;
  return built;
}

export function folder(id: string, children: ListNode[] = [], overrides: Partial<ListNode> = {}) {
  return node(id, children, { isFolder: true, ...overrides });
}

/** The tree as nested ids, for compact expectations: "a(a1,a2)". */
export function shape(nodes: readonly ListNode[]): string {
  return nodes.map((n) => (n.children.length ? `${n.id}(${shape(n.children)})` : n.id)).join(",");
}

/** Freezes a tree all the way down, so a test fails if anything writes into it. */
export function deepFreeze<T>(value: T): T {
  if (value && typeof value === "object") {
    for (const inner of Object.values(value)) deepFreeze(inner);
    Object.freeze(value);
  }
  return value;
}
