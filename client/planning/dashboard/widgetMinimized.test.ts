import { beforeEach, describe, expect, it, vi } from "vitest";

const pushed: Array<[string, unknown]> = [];
vi.mock("../../services/settings", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../../services/settings")>();
  return {
    ...actual,
    pushServerPref: (key: string, value: unknown) => pushed.push([key, value]),
    registerServerPref: vi.fn(),
  };
});

import {
  WIDGET_MINIMIZED_KEY,
  isWidgetMinimized,
  mergeServerMinimized,
  reloadWidgetMinimizedForTest,
  setWidgetMinimized,
} from "./widgetMinimized";

const stored = () => JSON.parse(localStorage.getItem(WIDGET_MINIMIZED_KEY) ?? "null");

beforeEach(() => {
  localStorage.clear();
  pushed.length = 0;
  reloadWidgetMinimizedForTest();
});

describe("the minimized sections", () => {
  it("keep only true values, write through and push the whole map", () => {
    setWidgetMinimized("widget-overdue", true);
    setWidgetMinimized("widget-trend", true);
    setWidgetMinimized("widget-trend", false);
    setWidgetMinimized("widget-trend", false);
    expect(stored()).toEqual({ "widget-overdue": true });
    expect(pushed).toEqual([
      [WIDGET_MINIMIZED_KEY, { "widget-overdue": true }],
      [WIDGET_MINIMIZED_KEY, { "widget-overdue": true, "widget-trend": true }],
      [WIDGET_MINIMIZED_KEY, { "widget-overdue": true }],
    ]);
  });

  it("survive a restart; malformed stored text reads as nothing minimized", () => {
    setWidgetMinimized("widget-overdue", true);
    reloadWidgetMinimizedForTest();
    expect(isWidgetMinimized("widget-overdue")).toBe(true);
    localStorage.setItem(WIDGET_MINIMIZED_KEY, "{oops");
    reloadWidgetMinimizedForTest();
    expect(isWidgetMinimized("widget-overdue")).toBe(false);
  });

  it("fold in the service's value as a union, without pushing it back", () => {
    setWidgetMinimized("widget-today", true);
    pushed.length = 0;
    mergeServerMinimized({ "widget-overdue": true, "widget-next": false });
    expect(isWidgetMinimized("widget-today")).toBe(true);
    expect(isWidgetMinimized("widget-overdue")).toBe(true);
    expect(isWidgetMinimized("widget-next")).toBe(false);
    mergeServerMinimized("not a map");
    expect(stored()).toEqual({ "widget-today": true, "widget-overdue": true });
    expect(pushed).toEqual([]);
  });
});
