// The settings store: the `AppSettings` record loaded once when the interface loads, read by
// views through `useSettings`/`useSetting` and outside views through `getSetting`, changed by
// `setSetting`, by the service's value at sign-in, or by another window writing the record.

import { useSyncExternalStore } from "react";
import {
  SETTINGS_KEY,
  isPlainObject,
  mergeSettings,
  parseStoredSettings,
  type AppSettings,
  type SettingKey,
  type StoredSettings,
} from "./appSettings";
import { applyAccent, applyDensity, applyOled, applyTheme } from "./applySettings";
import { pushServerPref, registerServerPref } from "./serverPrefs";
import { readStoredText, writeStoredJson } from "./storage";

let current: StoredSettings = parseStoredSettings(readStoredText(SETTINGS_KEY));
const listeners = new Set<() => void>();

function notify(): void {
  for (const listener of [...listeners]) listener();
}

function applyAll(settings: AppSettings): void {
  applyTheme(settings.theme);
  applyAccent(settings.accent);
  applyOled(settings.oledDark);
  applyDensity(settings.density);
}

// Before the first screen is drawn, so nothing flashes in the wrong scheme.
applyAll(current);

export function getSettings(): StoredSettings {
  return current;
}

export function getSetting<K extends SettingKey>(key: K): AppSettings[K] {
  return current[key];
}

/** Changes one key; the paired `density`/`compactView` keys move together. */
export function setSetting<K extends SettingKey>(key: K, value: AppSettings[K]): void {
  const next: StoredSettings = { ...current, [key]: value };
  if (key === "density") next.compactView = value === "compact";
  if (key === "compactView") next.density = value ? "compact" : "comfortable";
  current = next;

  if (key === "theme") applyTheme(next.theme);
  if (key === "accent") applyAccent(next.accent);
  if (key === "oledDark") applyOled(next.oledDark);
  if (key === "density" || key === "compactView") applyDensity(next.density);

  writeStoredJson(SETTINGS_KEY, next);
  pushServerPref(SETTINGS_KEY, next);
  notify();
}

/** Replaces the record, applies all four visual settings and notifies; never pushes. */
function replace(next: StoredSettings): void {
  current = next;
  applyAll(next);
  notify();
}

/** Reloads the record from the per-device store (another window wrote it). */
export function reloadSettings(): void {
  replace(parseStoredSettings(readStoredText(SETTINGS_KEY)));
}

/**
 * Folds the service's copy over the local record at sign-in (the service wins per key). A value
 * that is not an object leaves the local record alone. Never pushed back.
 */
export function hydrateSettings(serviceValue: unknown): void {
  if (!isPlainObject(serviceValue)) return;
  const next = mergeSettings(current, serviceValue);
  writeStoredJson(SETTINGS_KEY, next);
  replace(next);
}

export function subscribeSettings(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** The whole record; the caller re-renders on any change. */
export function useSettings(): StoredSettings {
  return useSyncExternalStore(subscribeSettings, getSettings, getSettings);
}

/** One value; the caller re-renders only when that key changes. */
export function useSetting<K extends SettingKey>(key: K): AppSettings[K] {
  const read = (): AppSettings[K] => current[key];
  return useSyncExternalStore(subscribeSettings, read, read);
}

registerServerPref(SETTINGS_KEY, hydrateSettings);

if (typeof window !== "undefined") {
  window.addEventListener("storage", (event) => {
    // A null key means the other window cleared the whole store.
    if (event.key === SETTINGS_KEY || event.key === null) reloadSettings();
  });
}
