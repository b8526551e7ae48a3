import { TOKEN_START } from "./claims";

const HOURS = /(?<![\d.])(\d+(?:\.\d+)?)\s*(?:hours|hour|hrs|hr|h)/;
const MINUTES = /(?<![\d.])(\d+)\s*(?:minutes|minute|mins|min|m)(?![\p{L}\p{M}\p{N}_])/u;
const BARE = /^\d+$/;

/** "~" and a digit, continuing with letters, digits and dots. */
export const EFFORT_TOKEN = new RegExp(String.raw`${TOKEN_START}~\d[\p{L}\p{M}\p{N}.]*`, "gu");

/**
 * Minutes for the part of an effort token after "~": hours (decimals allowed) × 60 plus minutes,
 * or a bare whole number of minutes; rounded. Null when nothing matches, the total is not above 0,
 * or it is too large to store as a whole number.
 */
export function effortMinutes(value: string): number | null {
  const text = value.toLowerCase();
  const hours = HOURS.exec(text);
  const minutes = MINUTES.exec(text);
  let total: number;
  if (hours || minutes) {
    total = (hours ? Number(hours[1]) * 60 : 0) + (minutes ? Number(minutes[1]) : 0);
  } else if (BARE.test(text)) {
    total = Number(text);
  } else {
    return null;
  }
  total = Math.round(total);
  return Number.isSafeInteger(total) && total > 0 ? total : null;
}

/** The chip text of an estimate: "1h 30m", "2h", "30m". */
export function effortLabel(minutes: number): string {
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  if (h === 0) return `${m}m`;
  return m === 0 ? `${h}h` : `${h}h ${m}m`;
}
