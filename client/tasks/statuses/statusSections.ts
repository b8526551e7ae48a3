import {
  boardStatusesFor,
  makeStatusKeyer,
  unifiedStatusesFor,
  type StatusLike,
} from "./statusKeys";

export interface StatusSection<T, S> {
  /** The grouping key; null for the tasks with no known status. */
  key: string | null;
  /** The section's status; null for the no-status section. */
  status: S | null;
  tasks: T[];
}

/** Which set of statuses forms the sections: a list's board, or a folder / nested scope. */
export type StatusScope = { kind: "list"; listId: string | null } | { kind: "unified" };

/**
 * A task view grouped by status. One keyer over every known status; the unified sections in order
 * (empty ones included, they are drop targets); then each other non-empty group, titled by the
 * status of its first task; last, the tasks with no known status.
 */
export function statusSections<T extends { statusId?: string | null }, S extends StatusLike>(
  tasks: readonly T[],
  statuses: readonly S[],
  scope: StatusScope,
): StatusSection<T, S>[] {
  const keyer = makeStatusKeyer(statuses);
  const byId = new Map(statuses.map((s) => [s.id, s]));
  const sections =
    scope.kind === "list"
      ? boardStatusesFor(statuses, scope.listId)
      : unifiedStatusesFor(
          statuses,
          tasks.map((t) => t.statusId),
          keyer,
        );

  const result: StatusSection<T, S>[] = sections.map((status) => ({
    key: keyer(status),
    status,
    tasks: [],
  }));
  const byKey = new Map(result.map((section) => [section.key, section]));
  const noStatus: StatusSection<T, S> = { key: null, status: null, tasks: [] };
  const extras: StatusSection<T, S>[] = [];

  for (const task of tasks) {
    const status = task.statusId == null ? undefined : byId.get(task.statusId);
    if (!status) {
      noStatus.tasks.push(task);
      continue;
    }
    const key = keyer(status);
    let section = byKey.get(key);
    if (!section) {
      section = { key, status, tasks: [] };
      byKey.set(key, section);
      extras.push(section);
    }
    section.tasks.push(task);
  }
  result.push(...extras);
  if (noStatus.tasks.length > 0) result.push(noStatus);
  return result;
}
