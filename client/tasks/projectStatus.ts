import type { ProjectStatus } from "../protocol/records";

interface ProjectStatusMeta {
  readonly label: string;
  readonly color: string;
}

const PROJECT_STATUS_META: Readonly<Record<ProjectStatus, ProjectStatusMeta>> = {
  planning: { label: "Planning", color: "#6366f1" },
  active: { label: "Active", color: "#16a34a" },
  on_hold: { label: "On hold", color: "#d97706" },
  someday: { label: "Someday", color: "#64748b" },
  done: { label: "Done", color: "#0ea5e9" },
};

/** Picker order. */
export const PROJECT_STATUS_ORDER: readonly ProjectStatus[] = [
  "planning",
  "active",
  "on_hold",
  "someday",
  "done",
];

export function isProjectStatus(value: unknown): value is ProjectStatus {
  return typeof value === "string" && Object.hasOwn(PROJECT_STATUS_META, value);
}

// An unknown value reads as "active".
function metaOf(value: unknown): ProjectStatusMeta {
  return PROJECT_STATUS_META[isProjectStatus(value) ? value : "active"];
}

export function projectStatusLabel(value: unknown): string {
  return metaOf(value).label;
}

export function projectStatusColor(value: unknown): string {
  return metaOf(value).color;
}
