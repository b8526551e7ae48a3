import {
  SCROLL_KEY,
  SCROLL_SAVE_MS,
  flushScrollMap,
  recordScroll,
  reloadScrollMapForTest,
  scrollTarget,
} from "./scrollMemory";

beforeEach(() => {
  sessionStorage.clear();
  reloadScrollMapForTest();
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("scroll memory", () => {
  test("a view opens where it was left; unknown views and the dashboard at the top", () => {
    recordScroll("list:a", 640);
    recordScroll("dashboard", 300);
    expect(scrollTarget("list:a")).toBe(640);
    expect(scrollTarget("list:b")).toBe(0);
    expect(scrollTarget("dashboard")).toBe(0);
  });

  test("the map reaches the per-run store 400 ms after the last scroll", () => {
    recordScroll("list:a", 10);
    vi.advanceTimersByTime(SCROLL_SAVE_MS - 1);
    recordScroll("list:a", 20);
    vi.advanceTimersByTime(SCROLL_SAVE_MS - 1);
    expect(sessionStorage.getItem(SCROLL_KEY)).toBeNull();
    vi.advanceTimersByTime(1);
    expect(JSON.parse(sessionStorage.getItem(SCROLL_KEY) ?? "{}")).toEqual({ "list:a": 20 });
  });

  test("hiding the window writes at once; a reload of the document reads it back", () => {
    recordScroll("calendar", 120);
    flushScrollMap();
    expect(JSON.parse(sessionStorage.getItem(SCROLL_KEY) ?? "{}")).toEqual({ calendar: 120 });
    reloadScrollMapForTest();
    expect(scrollTarget("calendar")).toBe(120);
  });

  test("a corrupt stored map is ignored", () => {
    sessionStorage.setItem(SCROLL_KEY, '{"list:a": "far", "list:b": -3, "list:c": 50}');
    reloadScrollMapForTest();
    expect(scrollTarget("list:a")).toBe(0);
    expect(scrollTarget("list:b")).toBe(0);
    expect(scrollTarget("list:c")).toBe(50);
    sessionStorage.setItem(SCROLL_KEY, "not json");
    reloadScrollMapForTest();
    expect(scrollTarget("list:c")).toBe(0);
  });
});
