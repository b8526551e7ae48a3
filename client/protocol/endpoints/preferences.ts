// Preferences that follow the user across devices: one opaque JSON value per key.

import { request } from "../request";
import { seg } from "./path";

export type PreferenceMap = Record<string, unknown>;

export const preferenceEndpoints = {
  /** The whole map. */
  preferences: () => request<PreferenceMap>("GET", "/preferences"),
  /** Writes one value (the key, which contains ":", is one path segment); answers the whole map. */
  setPreference: (key: string, value: unknown) =>
    request<PreferenceMap>("PUT", `/preferences/${seg(key)}`, { value }),
};
