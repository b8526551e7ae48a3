// Small `ListNode` fixtures for the sidebar's tests.

import type { ListNode } from "../../../../protocol";

/** A list with `id` as its name, owned by the user, with the given children and overrides. */
export function node(
  id: string,
  children: ListNode[] = [],
  overrides: Partial<ListNode> = {},
): ListNode {
  const built: ListNode = {
    id,
    name: id,
    parentListId: null,
    children,
    isFolder: false,
    workspaceId: null,
    color: null,
    icon: null,
    access: "owner",
    shared: false,
    sharedBy: null,
    openTaskCount: 0,
    isProject: false,
    projectStatus: "active",
    outcome: "",
    goalId: null,
    moveCompletedToStatus: false,
    notifyTaskAdded: true,
    notifyTaskCompleted: true,
    defaultView: null,
    ...overrides,
  };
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
