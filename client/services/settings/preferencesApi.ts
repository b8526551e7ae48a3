// The service's preference endpoints: one opaque JSON value per key.

import { request } from "../../protocol/request";

export type PreferenceMap = Record<string, unknown>;

/** GET /preferences: the whole map. */
export function getPreferences(): Promise<PreferenceMap> {
  return request<PreferenceMap>("GET", "/preferences");
}

/** PUT /preferences/:key with {value}; the key (it contains ":") is percent-encoded. */
export function setPreference(key: string, value: unknown): Promise<PreferenceMap> {
  return request<PreferenceMap>("PUT", `/preferences/${encodeURIComponent(key)}`, { value });
}
