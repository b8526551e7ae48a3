/** The priority scale. The number after "P" is the stored integer, so a label never inverts the data. */
export type PriorityLevel = 0 | 1 | 2 | 3;
export type PriorityRole = "danger" | "warning" | "info" | "none";

export interface PriorityMeta {
  readonly level: PriorityLevel;
  readonly code: "P0" | "P1" | "P2" | "P3";
  readonly label: "None" | "Low" | "Medium" | "High";
  readonly role: PriorityRole;
}

export const PRIORITY_META: Readonly<Record<PriorityLevel, PriorityMeta>> = {
  3: { level: 3, code: "P3", label: "High", role: "danger" },
  2: { level: 2, code: "P2", label: "Medium", role: "warning" },
  1: { level: 1, code: "P1", label: "Low", role: "info" },
  0: { level: 0, code: "P0", label: "None", role: "none" },
};

/** The levels menus and legends offer, highest first. */
export const PRIORITY_LEVELS: readonly PriorityLevel[] = [3, 2, 1];

/** Any stored value other than 0, 1, 2 or 3 (and an absent one) reads as level 0. */
export function priorityLevel(value: unknown): PriorityLevel {
  return value === 1 || value === 2 || value === 3 ? value : 0;
}

export function priorityMeta(value: unknown): PriorityMeta {
  return PRIORITY_META[priorityLevel(value)];
}

/** "None" for level 0, else for example "P3 · High". */
export function priorityScaleLabel(value: unknown): string {
  const meta = priorityMeta(value);
  return meta.level === 0 ? meta.label : `${meta.code} · ${meta.label}`;
}
