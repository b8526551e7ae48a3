// Small goal records for tests: every field present, overridable.

import type { Goal, KeyResult } from "../records";

export function keyResultRecord(fields: Partial<KeyResult> & { id: string }): KeyResult {
  return {
    title: `Result ${fields.id}`,
    kind: "metric",
    startValue: 0,
    targetValue: 100,
    currentValue: 0,
    unit: "",
    linkedTaskIds: [],
    linkedTasks: [],
    linkedListId: null,
    linkedListName: null,
    listCompleted: 0,
    listTotal: 0,
    progress: 0,
    createdAt: "2026-04-01T09:00:00.000Z",
    ...fields,
  };
}

export function goalRecord(fields: Partial<Goal> & { id: string }): Goal {
  const keyResults = fields.keyResults ?? [];
  return {
    name: `Goal ${fields.id}`,
    description: "",
    icon: null,
    color: null,
    mode: "okr",
    targetDate: null,
    createdAt: "2026-04-01T09:00:00.000Z",
    isArchived: false,
    progress: 0,
    keyResults,
    stats: { daysLeft: null, krCount: keyResults.length, linkedOverdue: 0 },
    recommendations: [],
    access: "owner",
    shared: false,
    sharedBy: null,
    ...fields,
  };
}
