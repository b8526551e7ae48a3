import {
  DEFAULT_SETTINGS,
  mergeSettings,
  parseStoredSettings,
  type StoredSettings,
} from "./appSettings";

describe("parseStoredSettings", () => {
  it.each([
    ["nothing stored", null],
    ["invalid JSON", "{not json"],
    ["JSON that is not an object", "[1,2]"],
    ["JSON null", "null"],
    ["a JSON string", '"dark"'],
  ])("gives the defaults for %s", (_name, raw) => {
    expect(parseStoredSettings(raw)).toEqual(DEFAULT_SETTINGS);
  });

  const SWITCHED_ON_BY_DEFAULT = [
    "showTimeEstimate",
    "tuvoEnabled",
    "shortcutsEnabled",
    "soundEnabled",
    "hapticsEnabled",
    "resumeLastView",
  ] as const;
  const SWITCHED_OFF_BY_DEFAULT = [
    "compactView",
    "oledDark",
    "sidebarCollapsed",
    "onboardingDismissed",
    "focusTried",
  ] as const;
  const OTHER_DEFAULTS: Partial<StoredSettings> = {
    density: "comfortable",
    mobileTaskLines: 2,
    theme: "system",
    accent: "indigo",
    activeWorkspaceId: null,
    hiddenWorkspaceIds: [],
    hiddenFeatures: [],
    keyboardShortcuts: {},
    homeView: "/dashboard",
    swipeLeftPrimary: "complete",
    swipeLeftSecondary: "delete",
    swipeRightPrimary: "today",
    swipeRightSecondary: "tomorrow",
  };

  it.each(SWITCHED_ON_BY_DEFAULT)("has %s on by default", (key) => {
    expect(DEFAULT_SETTINGS[key]).toBe(true);
  });

  it.each(SWITCHED_OFF_BY_DEFAULT)("has %s off by default", (key) => {
    expect(DEFAULT_SETTINGS[key]).toBe(false);
  });

  it("has the documented defaults for the other settings", () => {
    expect(DEFAULT_SETTINGS).toMatchObject(OTHER_DEFAULTS);
  });

  it("documents a default for every setting", () => {
    const documented = [
      ...SWITCHED_ON_BY_DEFAULT,
      ...SWITCHED_OFF_BY_DEFAULT,
      ...Object.keys(OTHER_DEFAULTS),
    ];
    expect([...documented].sort()).toEqual(Object.keys(DEFAULT_SETTINGS).sort());
  });

  it("reads the stored defaults back as they are", () => {
    expect(parseStoredSettings(JSON.stringify(DEFAULT_SETTINGS))).toEqual(DEFAULT_SETTINGS);
  });

  it("keeps keys it does not know, unchanged", () => {
    const stored = { theme: "dark", futureFlag: { nested: [1, 2] }, betaLayout: "grid" };
    const settings = parseStoredSettings(JSON.stringify(stored));
    expect(settings.theme).toBe("dark");
    expect(settings.futureFlag).toEqual({ nested: [1, 2] });
    expect(settings.betaLayout).toBe("grid");
  });

  it.each([
    [{ compactView: true }, "compact", true],
    [{ compactView: false }, "comfortable", false],
    [{ density: "compact" }, "compact", true],
    [{ density: "comfortable", compactView: true }, "comfortable", false],
    [{ density: "huge", compactView: true }, "compact", true],
    [{}, "comfortable", false],
  ])("reads %o as density %s, compactView %s", (stored, density, compactView) => {
    const settings = parseStoredSettings(JSON.stringify(stored));
    expect(settings.density).toBe(density);
    expect(settings.compactView).toBe(compactView);
  });

  it.each([
    ["theme", "purple"],
    ["accent", "#ff0000"],
    ["mobileTaskLines", 9],
    ["mobileTaskLines", 2.5],
    ["soundEnabled", "yes"],
    ["hiddenFeatures", "notes"],
    ["keyboardShortcuts", { newTask: 5 }],
    ["homeView", "/settings"],
    ["activeWorkspaceId", 12],
  ])("skips a stored %s of the wrong shape (%o)", (key, value) => {
    const settings = parseStoredSettings(JSON.stringify({ [key]: value }));
    expect(settings[key]).toEqual(DEFAULT_SETTINGS[key as keyof typeof DEFAULT_SETTINGS]);
  });
});

describe("mergeSettings", () => {
  const local = {
    ...DEFAULT_SETTINGS,
    theme: "light",
    accent: "rose",
    localOnly: 1,
  } as StoredSettings;

  it("lets the incoming value win per key and keeps the rest", () => {
    const merged = mergeSettings(local, { theme: "dark", fromOtherDevice: true });
    expect(merged).toMatchObject({
      theme: "dark",
      accent: "rose",
      localOnly: 1,
      fromOtherDevice: true,
    });
  });

  it("leaves the record alone for a value that is not an object", () => {
    expect(mergeSettings(local, "oops")).toBe(local);
    expect(mergeSettings(local, null)).toBe(local);
    expect(mergeSettings(local, [1])).toBe(local);
  });
});
