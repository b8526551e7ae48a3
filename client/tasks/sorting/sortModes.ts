/** The ways a task list can be ordered, in the order the sort menu offers them. */
export type SortMode =
  | "modified-desc"
  | "modified-asc"
  | "created-desc"
  | "created-asc"
  | "manual"
  | "priority-desc"
  | "priority-asc"
  | "effort-asc"
  | "effort-desc";

export interface SortOption {
  readonly value: SortMode;
  readonly label: string;
}

export const SORT_OPTIONS: readonly SortOption[] = [
  { value: "modified-desc", label: "Last modified (newest)" },
  { value: "modified-asc", label: "Last modified (oldest)" },
  { value: "created-desc", label: "Date created (newest)" },
  { value: "created-asc", label: "Date created (oldest)" },
  { value: "manual", label: "Manual order" },
  { value: "priority-desc", label: "Priority (high → low)" },
  { value: "priority-asc", label: "Priority (low → high)" },
  { value: "effort-asc", label: "Time estimate ↑" },
  { value: "effort-desc", label: "Time estimate ↓" },
];

export const SORT_MODES: readonly SortMode[] = SORT_OPTIONS.map((o) => o.value);

/** The task just touched comes first. */
export const DEFAULT_SORT: SortMode = "modified-desc";

/** Accessible name of the sort menu. */
export const SORT_MENU_LABEL = "Sort tasks";

export function isSortMode(value: unknown): value is SortMode {
  return typeof value === "string" && (SORT_MODES as readonly string[]).includes(value);
}

/**
 * The first source that holds a known sort mode (for example the address parameter, then the
 * personal view, then the list's default view); `DEFAULT_SORT` when none does.
 */
export function resolveSortMode(...sources: readonly unknown[]): SortMode {
  for (const source of sources) if (isSortMode(source)) return source;
  return DEFAULT_SORT;
}

export function sortModeLabel(mode: SortMode): string {
  return SORT_OPTIONS.find((o) => o.value === mode)?.label ?? mode;
}
