// The start of first-run onboarding. Only registration, or a provider sign-in that the service
// reports as a new account, starts it: this records a fresh onboarding record for the user in
// "tasklist:onboarding:v1" (all records as one object keyed by user id). The record is mirrored
// to the server preference once write-through is on.

import {
  arePrefsHydrated,
  onPrefsHydrated,
  pushServerPref,
  readStoredText,
  writeStoredJson,
} from "../services/settings";

export const ONBOARDING_KEY = "tasklist:onboarding:v1";

export interface OnboardingState {
  startedAt: number;
  welcomed: boolean;
  dismissed: boolean;
  steps: Record<string, true>;
}

export type OnboardingRecords = Record<string, OnboardingState>;

export function readOnboardingRecords(): OnboardingRecords {
  try {
    const raw: unknown = JSON.parse(readStoredText(ONBOARDING_KEY) ?? "{}");
    return typeof raw === "object" && raw !== null && !Array.isArray(raw)
      ? (raw as OnboardingRecords)
      : {};
  } catch {
    return {};
  }
}

/** Creates a fresh record for `userId` unless one exists. */
export function startOnboarding(userId: string, now: number = Date.now()): void {
  if (!userId) return;
  const records = readOnboardingRecords();
  if (records[userId]) return;
  const next: OnboardingRecords = {
    ...records,
    [userId]: { startedAt: now, welcomed: false, dismissed: false, steps: {} },
  };
  writeStoredJson(ONBOARDING_KEY, next);
  // Write-through starts with the signed-in frame; send the record once it has.
  const push = (): void => pushServerPref(ONBOARDING_KEY, readOnboardingRecords());
  if (arePrefsHydrated()) push();
  else onPrefsHydrated(push);
}
