// The lists new tasks can be filed in from the composers outside a list page (a filter's, the
// quick-add sheet, the new-task pane): the lists the user can write to, depth-first, and the one
// picked last while it is still offered, else the first.

import type { ListNode } from "../../protocol";

export interface ComposerTarget {
  id: string;
  name: string;
  depth: number;
}

/** Non-folder lists that are not read-only, depth-first, with their nesting depth. */
export function writableLists(tree: readonly ListNode[] | null | undefined): ComposerTarget[] {
  const out: ComposerTarget[] = [];
  const walk = (nodes: readonly ListNode[], depth: number): void => {
    for (const node of nodes) {
      if (!node.isFolder && node.access !== "read") {
        out.push({ id: node.id, name: node.name, depth });
      }
      walk(node.children ?? [], depth + 1);
    }
  };
  walk(tree ?? [], 0);
  return out;
}

/** A target's name in the picker: two blanks of indent per level (kept by the layout). */
export function indentedTargetName(target: ComposerTarget): string {
  return `${"\u00a0\u00a0".repeat(target.depth)}${target.name}`;
}

/** The picked list while it is offered, else the first offered; undefined when none is. */
export function chooseTarget(
  targets: readonly ComposerTarget[],
  picked: string | null,
): ComposerTarget | undefined {
  return targets.find((target) => target.id === picked) ?? targets[0];
}
