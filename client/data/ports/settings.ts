// What the data layer uses from the preferences: the hidden workspaces (part of the dashboard
// and focus keys), the per-device store, and the reset of the preference write-through at
// sign-out. One import site, so the settings modules can move without touching the data layer.

import { useSyncExternalStore } from "react";
import { getSetting, resetServerPrefs, subscribeSettings } from "../../services/settings";

export { readStoredText, writeStoredJson } from "../../services/settings";
export { resetServerPrefs };

/** The `hiddenWorkspaceIds` setting as it is now. */
export function hiddenWorkspaceIds(): readonly string[] {
  return getSetting("hiddenWorkspaceIds");
}

export function subscribeHiddenWorkspaces(listener: () => void): () => void {
  return subscribeSettings(listener);
}

/** The live `hiddenWorkspaceIds` setting (a new array only when the setting changes). */
export function useHiddenWorkspaceIds(): readonly string[] {
  return useSyncExternalStore(subscribeSettings, hiddenWorkspaceIds, hiddenWorkspaceIds);
}
