import { expect, it } from "vitest";
import type { Dashboard } from "../../protocol";
import { taskRecord } from "../../protocol/testing/records";
import { dropOnToday } from "./TaskSections";

const now = new Date(2026, 6, 9, 10, 0);
const at = (day: number, h: number, m = 0) => new Date(2026, 6, day, h, m).toISOString();

const record = {
  today: [taskRecord({ id: "today", dueAt: at(9, 17) })],
  overdue: [
    taskRecord({ id: "late", dueAt: at(6, 15, 30) }),
    taskRecord({ id: "earlier", dueAt: at(9, 8) }),
  ],
  nextActions: [taskRecord({ id: "flagged", dueAt: null, isNextAction: true })],
} as unknown as Dashboard;

it.each([
  ["late", new Date(2026, 6, 9, 15, 30).toISOString(), "due three days ago at 15:30"],
  ["flagged", new Date(2026, 6, 9, 9, 0).toISOString(), "no due date: 09:00"],
  ["earlier", null, "an overdue task due earlier today stays as it is"],
  ["today", null, "already due today"],
  ["unknown", null, "not on the dashboard"],
])("dropping %s on Today gives %s (%s)", (id, expected, _why) => {
  expect(dropOnToday(record, id, now)).toBe(expected);
});
