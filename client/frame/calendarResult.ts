// The calendar connection result: a calendar provider's consent page returns to the interface
// with `calendar` (a status) and `reason` in the address. They are read once when the interface
// loads and removed from the address at once (so the home redirect cannot lose them); after
// sign-in the frame consumes the result once.

import { scrubQueryParams } from "./boot/bootFlags";

export interface CalendarResult {
  status: string;
  reason: string;
}

export interface CalendarToast {
  kind: "success" | "error";
  message: string;
}

const PARAMS = ["calendar", "reason"] as const;

/** Microsoft sign-in codes that turn a personal account away from a work-only registration. */
const PERSONAL_ACCOUNT_CODES = new Set([
  "50020",
  "500200",
  "700016",
  "50194",
  "900023",
  "50128",
  "51004",
  "50055",
]);

const REASON_TEXTS: Record<string, string> = {
  "not-signed-in": "Sign in first, then reconnect the calendar.",
  "state-mismatch": "The connect link expired — please try again.",
  access_denied: "Access was declined. No calendar was connected.",
  "connect-failed": "Couldn't finish connecting the calendar. Please try again.",
  "bad-request": "Couldn't finish connecting the calendar. Please try again.",
};

export function readCalendarResult(search: string): CalendarResult | null {
  const params = new URLSearchParams(search);
  const status = params.get("calendar");
  if (status === null) return null;
  return { status, reason: params.get("reason") ?? "" };
}

function microsoftCode(reason: string): string | null {
  for (const match of reason.matchAll(/AADSTS(\d+)/g)) {
    if (PERSONAL_ACCOUNT_CODES.has(match[1])) return match[1];
  }
  return null;
}

/** The toast a result shows. */
export function calendarResultToast({ status, reason }: CalendarResult): CalendarToast {
  if (status === "connected") {
    return { kind: "success", message: "Calendar connected — syncing your events now." };
  }
  const known = REASON_TEXTS[reason];
  if (known) return { kind: "error", message: known };
  const code = microsoftCode(reason);
  if (code) {
    return {
      kind: "error",
      message:
        `Microsoft turned this account away (AADSTS${code}). A personal Microsoft account can ` +
        "connect only when the calendar app registration allows personal accounts; an " +
        "administrator must enable that.",
    };
  }
  if (reason.trim() !== "") {
    return { kind: "error", message: `Couldn't connect the calendar — ${reason}` };
  }
  return { kind: "error", message: "Couldn't connect the calendar. Please try again." };
}

let pending: CalendarResult | null = null;

/** Reads and scrubs the start-up address (once, when the main module loads). */
export function captureCalendarResult(): void {
  if (typeof window === "undefined") return;
  pending = readCalendarResult(window.location.search);
  if (pending) scrubQueryParams(PARAMS);
}

/** The captured result, handed out once. */
export function takeCalendarResult(): CalendarResult | null {
  const result = pending;
  pending = null;
  return result;
}
