// Per-device settings, their synchronisation with the service, and the action sounds.

export * from "./appSettings";
export { ACCENT_TONES, type AccentTones } from "./accents";
export { resolveTheme, applyTheme, applyAccent, applyOled, applyDensity } from "./applySettings";
export {
  getSettings,
  getSetting,
  setSetting,
  subscribeSettings,
  useSettings,
  useSetting,
  reloadSettings,
  hydrateSettings,
} from "./settingsStore";
export {
  registerServerPref,
  pushServerPref,
  flushServerPrefs,
  hydrateServerPrefs,
  prefetchServerPrefs,
  resetServerPrefs,
  arePrefsHydrated,
  onPrefsHydrated,
  PREF_WRITE_DEBOUNCE_MS,
  type HydratePref,
} from "./serverPrefs";
export { playSound, primeSoundOnFirstGesture, type SoundName } from "./sounds";
export { CLIPS, SOUNDS, SPRITE_URLS, type ClipName } from "./soundSprite";
export { formatEffort } from "./formatEffort";
export { readStoredText, removeStored, writeStoredJson } from "./storage";
