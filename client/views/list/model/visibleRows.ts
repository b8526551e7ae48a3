// The rows the List mode draws, top to bottom: section headings, task rows (each followed by its
// subtasks while expanded), the subtask box under the row it belongs to, and the "Drop here"
// placeholder of an empty status section. The tree component virtualises this flat list.

import type { Section, SectionTone } from "./sections";

export interface RowNode<T> {
  id: string;
  listId: string | null;
  children: readonly T[];
}

export interface SectionHead {
  key: string;
  name: string;
  tone: SectionTone;
  color: string | null;
  count: number;
}

export type VisibleRow<T> =
  | { kind: "section"; key: string; head: SectionHead }
  | {
      kind: "task";
      key: string;
      node: T;
      depth: number;
      hasChildren: boolean;
      expanded: boolean;
      /** The list badge's name in the nested scope; null when none is shown. */
      listBadge: string | null;
    }
  | { kind: "subtask-box"; key: string; parentId: string; depth: number }
  | { kind: "drop-here"; key: string; sectionKey: string };

export interface RowsInput<T> {
  /** Root tasks in display order (used when there are no sections). */
  roots: readonly T[];
  /** The grouped sections, or null for a flat tree. */
  sections: readonly Section<T>[] | null;
  /** Ids of the rows the user collapsed; every other row with children is expanded. */
  collapsed: ReadonlySet<string>;
  /** The task whose subtask box is open. */
  subtaskBoxFor: string | null;
  /** In the nested scope: the viewed list and every list's name, for the list badges. */
  badges: { viewedListId: string; names: ReadonlyMap<string, string> } | null;
  /**
   * The record a row is given for a node: the task as it is now (the order may lag behind the
   * data while a sort catches up), kept identical while unchanged. Null leaves the task and its
   * subtree out (it is gone from the data). The node itself by default.
   */
  current?: (node: T) => T | null;
}

export function visibleRows<T extends RowNode<T>>(input: RowsInput<T>): VisibleRow<T>[] {
  const { collapsed, subtaskBoxFor, badges, current = (node: T) => node } = input;
  const out: VisibleRow<T>[] = [];

  const badgeFor = (node: T, aboveListId: string | null): string | null => {
    if (!badges || !node.listId || node.listId === aboveListId) return null;
    return badges.names.get(node.listId) ?? null;
  };

  const pushTask = (node: T, depth: number, aboveListId: string | null): void => {
    const shown = current(node);
    if (!shown) return;
    const hasChildren = node.children.length > 0;
    const expanded = hasChildren && !collapsed.has(node.id);
    out.push({
      kind: "task",
      key: node.id,
      node: shown,
      depth,
      hasChildren,
      expanded,
      listBadge: badgeFor(shown, aboveListId),
    });
    if (subtaskBoxFor === node.id) {
      out.push({ kind: "subtask-box", key: `box:${node.id}`, parentId: node.id, depth: depth + 1 });
    }
    if (expanded) for (const child of node.children) pushTask(child, depth + 1, shown.listId);
  };

  const viewed = badges?.viewedListId ?? null;
  if (!input.sections) {
    for (const root of input.roots) pushTask(root, 0, viewed);
    return out;
  }
  for (const section of input.sections) {
    out.push({
      kind: "section",
      key: `section:${section.key}`,
      head: {
        key: section.key,
        name: section.name,
        tone: section.tone,
        color: section.color,
        count: section.tasks.length,
      },
    });
    if (section.tasks.length === 0) {
      if (section.keepEmpty) {
        out.push({ kind: "drop-here", key: `drop:${section.key}`, sectionKey: section.key });
      }
      continue;
    }
    for (const root of section.tasks) pushTask(root, 0, viewed);
  }
  return out;
}
