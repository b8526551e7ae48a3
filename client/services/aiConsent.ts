// Consent to send messages to the assistant: the per-device key "tuvo-ai-consent" = "1" once the
// person agreed to the disclosure. Granting and withdrawing (the settings page offers that) raise
// "tuvo-ai-consent-changed", and every listener reads the key again. Unreadable storage counts as
// no consent.

import { useSyncExternalStore } from "react";

export const AI_CONSENT_KEY = "tuvo-ai-consent";
export const AI_CONSENT_EVENT = "tuvo-ai-consent-changed";

function storage(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

export function hasAiConsent(): boolean {
  try {
    return storage()?.getItem(AI_CONSENT_KEY) === "1";
  } catch {
    return false;
  }
}

function announce(): void {
  if (typeof window !== "undefined") window.dispatchEvent(new Event(AI_CONSENT_EVENT));
}

export function grantAiConsent(): void {
  try {
    storage()?.setItem(AI_CONSENT_KEY, "1");
  } catch {
    // Best-effort: the key stays absent and consent is asked again.
  }
  announce();
}

export function revokeAiConsent(): void {
  try {
    storage()?.removeItem(AI_CONSENT_KEY);
  } catch {
    // Nothing stored to remove.
  }
  announce();
}

/** Calls `listener` whenever consent is granted or withdrawn (here, or in another window). */
export function onAiConsentChange(listener: () => void): () => void {
  const onStorage = (event: StorageEvent): void => {
    if (event.key === AI_CONSENT_KEY || event.key === null) listener();
  };
  window.addEventListener(AI_CONSENT_EVENT, listener);
  window.addEventListener("storage", onStorage);
  return () => {
    window.removeEventListener(AI_CONSENT_EVENT, listener);
    window.removeEventListener("storage", onStorage);
  };
}

export function useAiConsent(): boolean {
  return useSyncExternalStore(onAiConsentChange, hasAiConsent, () => false);
}
