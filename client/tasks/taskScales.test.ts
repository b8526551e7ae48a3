import { describe, expect, it } from "vitest";
import { labelHue } from "./labelHue";
import { PRIORITY_LEVELS, priorityMeta, priorityScaleLabel, type PriorityLevel } from "./priority";
import { PROJECT_STATUS_ORDER, projectStatusColor, projectStatusLabel } from "./projectStatus";

describe("priority scale", () => {
  it.each<[unknown, PriorityLevel, string, string, string]>([
    [3, 3, "P3", "danger", "P3 · High"],
    [2, 2, "P2", "warning", "P2 · Medium"],
    [1, 1, "P1", "info", "P1 · Low"],
    [0, 0, "P0", "none", "None"],
    [7, 0, "P0", "none", "None"],
    [-1, 0, "P0", "none", "None"],
    [2.5, 0, "P0", "none", "None"],
    ["2", 0, "P0", "none", "None"],
    [null, 0, "P0", "none", "None"],
    [undefined, 0, "P0", "none", "None"],
  ])("%j reads as level %i", (value, level, code, role, scale) => {
    const meta = priorityMeta(value);
    expect([meta.level, meta.code, meta.role]).toEqual([level, code, role]);
    expect(priorityScaleLabel(value)).toBe(scale);
  });

  it("menus offer 3, 2, 1", () => {
    expect(PRIORITY_LEVELS).toEqual([3, 2, 1]);
  });
});

describe("project statuses", () => {
  it.each([
    ["planning", "Planning", "#6366f1"],
    ["active", "Active", "#16a34a"],
    ["on_hold", "On hold", "#d97706"],
    ["someday", "Someday", "#64748b"],
    ["done", "Done", "#0ea5e9"],
    ["archived", "Active", "#16a34a"],
    ["toString", "Active", "#16a34a"],
    [null, "Active", "#16a34a"],
  ])("%s reads as %s", (value, label, color) => {
    expect(projectStatusLabel(value)).toBe(label);
    expect(projectStatusColor(value)).toBe(color);
  });

  it("picker order", () => {
    expect(PROJECT_STATUS_ORDER).toEqual(["planning", "active", "on_hold", "someday", "done"]);
  });
});

describe("labelHue", () => {
  it.each([
    ["abc", 234],
    ["  ABC ", 234],
    ["", 0],
    ["a", 97],
    // (97 × 31 + 98) mod 360 = 3105 mod 360 = 225
    ["ab", 225],
  ])("%j gives %i", (name, hue) => {
    expect(labelHue(name)).toBe(hue);
  });

  it("stays within 0–359 for long and non-Latin names", () => {
    for (const name of ["ünïcödé-label-with-a-long-name", "作業", "🙂🙂🙂", "z".repeat(500)]) {
      const hue = labelHue(name);
      expect(hue).toBeGreaterThanOrEqual(0);
      expect(hue).toBeLessThan(360);
      expect(Number.isInteger(hue)).toBe(true);
    }
  });
});
