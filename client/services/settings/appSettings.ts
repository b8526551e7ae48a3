// The per-device settings record `AppSettings`: its keys, defaults and how a stored or
// service-sent object is read into it. Pure; the store lives in settingsStore.ts.

export const SETTINGS_KEY = "tasklist:settings";

export const THEMES = ["system", "light", "dark"] as const;
export type Theme = (typeof THEMES)[number];

export const ACCENTS = ["indigo", "violet", "blue", "teal", "emerald", "amber", "rose"] as const;
export type Accent = (typeof ACCENTS)[number];

export const DENSITIES = ["comfortable", "compact"] as const;
export type Density = (typeof DENSITIES)[number];

export const HOME_VIEWS = ["/dashboard", "/filter/today", "/calendar", "/notes"] as const;
export type HomeView = (typeof HOME_VIEWS)[number];

/** Row swipe action ids of the phone layouts ("none" only for a secondary action). */
export type SwipeActionId = string;

export interface AppSettings {
  showTimeEstimate: boolean;
  density: Density;
  /** Older form of `density`, kept equal to `density === "compact"`. */
  compactView: boolean;
  mobileTaskLines: number;
  theme: Theme;
  accent: Accent;
  oledDark: boolean;
  activeWorkspaceId: string | null;
  hiddenWorkspaceIds: string[];
  hiddenFeatures: string[];
  tuvoEnabled: boolean;
  shortcutsEnabled: boolean;
  keyboardShortcuts: Record<string, string>;
  soundEnabled: boolean;
  hapticsEnabled: boolean;
  sidebarCollapsed: boolean;
  onboardingDismissed: boolean;
  focusTried: boolean;
  resumeLastView: boolean;
  homeView: HomeView;
  swipeLeftPrimary: SwipeActionId;
  swipeLeftSecondary: SwipeActionId;
  swipeRightPrimary: SwipeActionId;
  swipeRightSecondary: SwipeActionId;
}

export type SettingKey = keyof AppSettings;

/** The record as stored: the known keys plus any keys this version does not know. */
export type StoredSettings = AppSettings & Record<string, unknown>;

export const DEFAULT_SETTINGS: Readonly<AppSettings> = Object.freeze({
  showTimeEstimate: true,
  density: "comfortable",
  compactView: false,
  mobileTaskLines: 2,
  theme: "system",
  accent: "indigo",
  oledDark: false,
  activeWorkspaceId: null,
  hiddenWorkspaceIds: [],
  hiddenFeatures: [],
  tuvoEnabled: true,
  shortcutsEnabled: true,
  keyboardShortcuts: {},
  soundEnabled: true,
  hapticsEnabled: true,
  sidebarCollapsed: false,
  onboardingDismissed: false,
  focusTried: false,
  resumeLastView: true,
  homeView: "/dashboard",
  swipeLeftPrimary: "complete",
  swipeLeftSecondary: "delete",
  swipeRightPrimary: "today",
  swipeRightSecondary: "tomorrow",
});

const isBool = (v: unknown): boolean => typeof v === "boolean";
const isString = (v: unknown): boolean => typeof v === "string";
const oneOf =
  (values: readonly string[]) =>
  (v: unknown): boolean =>
    typeof v === "string" && values.includes(v);
const isStringList = (v: unknown): boolean =>
  Array.isArray(v) && v.every((item) => typeof item === "string");
const isStringMap = (v: unknown): boolean =>
  isPlainObject(v) && Object.values(v).every((item) => typeof item === "string");

/**
 * What a value of each known key must look like. A stored or service value of the wrong shape
 * is skipped, so the key keeps the value it had (a default or the local choice).
 */
const VALID: { [K in SettingKey]: (v: unknown) => boolean } = {
  showTimeEstimate: isBool,
  density: oneOf(DENSITIES),
  compactView: isBool,
  mobileTaskLines: (v) => typeof v === "number" && Number.isInteger(v) && v >= 1 && v <= 6,
  theme: oneOf(THEMES),
  accent: oneOf(ACCENTS),
  oledDark: isBool,
  activeWorkspaceId: (v) => v === null || typeof v === "string",
  hiddenWorkspaceIds: isStringList,
  hiddenFeatures: isStringList,
  tuvoEnabled: isBool,
  shortcutsEnabled: isBool,
  keyboardShortcuts: isStringMap,
  soundEnabled: isBool,
  hapticsEnabled: isBool,
  sidebarCollapsed: isBool,
  onboardingDismissed: isBool,
  focusTried: isBool,
  resumeLastView: isBool,
  homeView: oneOf(HOME_VIEWS),
  swipeLeftPrimary: isString,
  swipeLeftSecondary: isString,
  swipeRightPrimary: isString,
  swipeRightSecondary: isString,
};

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function isSettingKey(key: string): key is SettingKey {
  return Object.prototype.hasOwnProperty.call(VALID, key);
}

/** True when `value` is acceptable for the known key `key`. */
export function isValidSetting<K extends SettingKey>(
  key: K,
  value: unknown,
): value is AppSettings[K] {
  return VALID[key](value);
}

/**
 * The usable part of an incoming object: unknown keys unchanged, known keys only when their
 * value has the right shape.
 */
function usable(incoming: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(incoming)) {
    if (!isSettingKey(key) || isValidSetting(key, value)) out[key] = value;
  }
  return out;
}

/** `density` from the older `compactView` when only that is present. */
function withLegacyDensity(incoming: Record<string, unknown>): Record<string, unknown> {
  if ("density" in incoming || typeof incoming.compactView !== "boolean") return incoming;
  return { ...incoming, density: incoming.compactView ? "compact" : "comfortable" };
}

/**
 * Folds `incoming` over `base`, per key (incoming wins), honouring the legacy `compactView`
 * rule and keeping `compactView` in step with `density`.
 */
export function mergeSettings(base: StoredSettings, incoming: unknown): StoredSettings {
  if (!isPlainObject(incoming)) return base;
  const merged = { ...base, ...withLegacyDensity(usable(incoming)) } as StoredSettings;
  merged.compactView = merged.density === "compact";
  return merged;
}

/** The record from the stored text: defaults for missing, unreadable or invalid JSON. */
export function parseStoredSettings(raw: string | null): StoredSettings {
  const defaults = { ...DEFAULT_SETTINGS } as StoredSettings;
  if (raw === null) return defaults;
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    return defaults;
  }
  return mergeSettings(defaults, parsed);
}
