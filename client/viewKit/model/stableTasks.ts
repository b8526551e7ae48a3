// Keeps a task row's input identical while the task itself has not changed. A sort copies every
// node, and a change deep in a subtree copies its ancestors; neither should redraw rows whose own
// fields are the same. Compared: every field but `children`.

function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const ka = Object.keys(a);
  const kb = Object.keys(b);
  if (ka.length !== kb.length) return false;
  for (const key of ka) {
    if (!sameValue((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key])) {
      return false;
    }
  }
  return true;
}

/** Whether two task records agree on every field except their subtasks. */
export function sameTaskFields<T extends object>(a: T, b: T): boolean {
  if (a === b) return true;
  const ka = Object.keys(a).filter((k) => k !== "children");
  const kb = Object.keys(b).filter((k) => k !== "children");
  if (ka.length !== kb.length) return false;
  for (const key of ka) {
    if (!sameValue((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key])) {
      return false;
    }
  }
  return true;
}

/**
 * Hands back, for each task id, the record given last time when its fields are unchanged, else
 * the new one. `begin` starts a pass; records not seen in a pass are forgotten at the next.
 */
export class StableTasks<T extends { id: string }> {
  private previous = new Map<string, T>();
  private current = new Map<string, T>();

  begin(): void {
    this.previous = this.current;
    this.current = new Map();
  }

  get(task: T): T {
    const seen = this.current.get(task.id);
    if (seen) return seen;
    const before = this.previous.get(task.id);
    const kept = before && sameTaskFields(before, task) ? before : task;
    this.current.set(task.id, kept);
    return kept;
  }
}
