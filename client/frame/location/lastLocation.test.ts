import {
  LAST_LOCATION_KEY,
  getLastLocation,
  hydrateLastLocation,
  isResumablePath,
  locationToSave,
  parseStoredLocation,
  resetLastLocationForTest,
  saveLastLocation,
} from "./lastLocation";
import { resetServerPrefs } from "../../services/settings";

beforeEach(() => {
  localStorage.clear();
  resetLastLocationForTest(null);
});

describe("resumable paths", () => {
  test.each([
    ["/dashboard", true],
    ["/calendar", true],
    ["/notes", true],
    ["/goals", true],
    ["/time", true],
    ["/focus", true],
    ["/organize", true],
    ["/lists/abc", true],
    ["/filter/today", true],
    ["/settings", false],
    ["/search", false],
    ["/notifications", false],
    ["/", false],
    ["/dashboard/extra", false],
    ["/quotes", false],
  ])("%s resumable: %s", (pathname, expected) => {
    expect(isResumablePath(pathname)).toBe(expected);
  });
});

describe("what the tracker saves", () => {
  test.each([
    ["/lists/abc", "?view=board", "xyz", "/lists/abc?view=board&task=xyz"],
    ["/lists/abc", "?view=board&task=old", null, "/lists/abc?view=board"],
    ["/lists/abc", "?task=old", "new", "/lists/abc?task=new"],
    ["/lists/abc", "", "temp-123", "/lists/abc"],
    ["/dashboard", "", null, "/dashboard"],
    ["/settings", "?tab=profile", "xyz", null],
    ["/search", "?q=milk", null, null],
  ])("%s%s with task %s saves %s", (pathname, search, task, expected) => {
    expect(locationToSave(pathname, search, task)).toBe(expected);
  });
});

describe("saving", () => {
  test("stores an acceptable location in memory and in the per-device store", () => {
    expect(saveLastLocation("/lists/abc?view=board")).toBe(true);
    expect(getLastLocation()).toBe("/lists/abc?view=board");
    expect(localStorage.getItem(LAST_LOCATION_KEY)).toBe(JSON.stringify("/lists/abc?view=board"));
  });

  test.each(["/settings", "/search?q=x", "lists/abc", "", "https://example.com/lists/a"])(
    "refuses %s and keeps the previous value",
    (value) => {
      saveLastLocation("/dashboard");
      expect(saveLastLocation(value)).toBe(false);
      expect(getLastLocation()).toBe("/dashboard");
    },
  );

  test("an unchanged value writes nothing", () => {
    saveLastLocation("/calendar");
    localStorage.removeItem(LAST_LOCATION_KEY);
    expect(saveLastLocation("/calendar")).toBe(false);
    expect(localStorage.getItem(LAST_LOCATION_KEY)).toBeNull();
  });

  test("a value from the service wins", () => {
    saveLastLocation("/calendar");
    hydrateLastLocation("/lists/from-service");
    expect(getLastLocation()).toBe("/lists/from-service");
    hydrateLastLocation("/settings");
    expect(getLastLocation()).toBe("/lists/from-service");
  });
});

describe("signing out", () => {
  test("forgets the location in memory and on the device, so the next person starts afresh", () => {
    saveLastLocation("/lists/private-list?task=t1");
    resetServerPrefs();
    expect(getLastLocation()).toBeNull();
    expect(localStorage.getItem(LAST_LOCATION_KEY)).toBeNull();
  });
});

describe("loading", () => {
  test.each([
    [JSON.stringify("/lists/abc?task=1"), "/lists/abc?task=1"],
    [JSON.stringify("/settings"), null],
    [JSON.stringify("dashboard"), null],
    [JSON.stringify(42), null],
    [JSON.stringify({ path: "/dashboard" }), null],
    ["not json", null],
    [null, null],
  ])("stored %s loads as %s", (text, expected) => {
    expect(parseStoredLocation(text)).toBe(expected);
  });
});
