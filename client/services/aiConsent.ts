// Whether the person agreed, on this device, that chats with the assistant (and what it looks up
// in the workspace) go to the outside AI provider: "tuvo-ai-consent" = "1" in the per-device
// store. Granting and withdrawing raise "tuvo-ai-consent-changed", and every listener reads the
// key again, so the assistant and the settings page agree at once.

export const AI_CONSENT_KEY = "tuvo-ai-consent";
export const AI_CONSENT_EVENT = "tuvo-ai-consent-changed";

/** The key equals "1"; storage that cannot be read counts as no. */
export function hasAiConsent(): boolean {
  try {
    return window.localStorage.getItem(AI_CONSENT_KEY) === "1";
  } catch {
    return false;
  }
}

function changed(): void {
  window.dispatchEvent(new Event(AI_CONSENT_EVENT));
}

export function grantAiConsent(): void {
  try {
    window.localStorage.setItem(AI_CONSENT_KEY, "1");
  } catch {
    // best effort: the event still tells this window
  }
  changed();
}

export function revokeAiConsent(): void {
  try {
    window.localStorage.removeItem(AI_CONSENT_KEY);
  } catch {
    // best effort
  }
  changed();
}

/** Calls `listener` after every change, here or (through the storage event) in another window. */
export function onAiConsentChange(listener: () => void): () => void {
  const onStorage = (event: StorageEvent) => {
    if (event.key === AI_CONSENT_KEY || event.key === null) listener();
  };
  window.addEventListener(AI_CONSENT_EVENT, listener);
  window.addEventListener("storage", onStorage);
  return () => {
    window.removeEventListener(AI_CONSENT_EVENT, listener);
    window.removeEventListener("storage", onStorage);
  };
}
