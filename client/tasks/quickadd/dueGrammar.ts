import { addLocalDays, addLocalMonths, isUsableDate, localDateTime } from "../localDays";
import {
  Claims,
  firstMatch,
  matchRange,
  rangesOverlap,
  TOKEN_START,
  WORD_END,
  type TextRange,
} from "./claims";
import { dueLabel } from "./dueLabel";

/** A due date read from text. */
export interface DueMatch {
  /** The resolved local instant. */
  date: Date;
  /** A time of day was given (or implied, as by "tonight"). */
  hasTime: boolean;
  /** The date words and the time words, in text order. */
  ranges: TextRange[];
}

const word = (body: string, flags = "iu") =>
  new RegExp(`${TOKEN_START}(?:${body})${WORD_END}`, flags);

const WEEKDAYS: Readonly<Record<string, number>> = {
  sun: 0,
  sunday: 0,
  mon: 1,
  monday: 1,
  tue: 2,
  tues: 2,
  tuesday: 2,
  wed: 3,
  weds: 3,
  wednesday: 3,
  thu: 4,
  thur: 4,
  thurs: 4,
  thursday: 4,
  fri: 5,
  friday: 5,
  sat: 6,
  saturday: 6,
};
const WEEKDAY_WORDS = Object.keys(WEEKDAYS)
  .sort((a, b) => b.length - a.length)
  .join("|");

/** Days from `now` to the next `weekday`, never today. */
function daysUntil(now: Date, weekday: number): number {
  return (weekday - now.getDay() + 7) % 7 || 7;
}

interface DateMatcher {
  pattern: RegExp;
  /** The day (local midnight) the words name; null when they name no usable day. */
  resolve(match: RegExpExecArray, now: Date): Date | null;
  /** An hour the words imply when no time is given. */
  impliedHour?: number;
}

const DATE_MATCHERS: readonly DateMatcher[] = [
  { pattern: word("today"), resolve: (_m, now) => addLocalDays(now, 0) },
  { pattern: word("tonight|tonite"), resolve: (_m, now) => addLocalDays(now, 0), impliedHour: 20 },
  { pattern: word("tomorrow|tmrw|tmr|tmw|tom"), resolve: (_m, now) => addLocalDays(now, 1) },
  { pattern: word(String.raw`next\s+week`), resolve: (_m, now) => addLocalDays(now, 7) },
  { pattern: word(String.raw`next\s+month`), resolve: (_m, now) => addLocalMonths(now, 1) },
  {
    pattern: word(String.raw`in\s+(\d+)\s*(days?|weeks?|months?)`),
    resolve: (m, now) => {
      const n = Number(m[1]);
      const unit = m[2].toLowerCase();
      if (!Number.isSafeInteger(n)) return null;
      if (unit.startsWith("day")) return addLocalDays(now, n);
      if (unit.startsWith("week")) return addLocalDays(now, 7 * n);
      return addLocalMonths(now, n);
    },
  },
  {
    pattern: word(String.raw`(?:(this|next)\s+)?weekend`),
    resolve: (m, now) =>
      addLocalDays(now, daysUntil(now, 6) + (m[1]?.toLowerCase() === "next" ? 7 : 0)),
  },
  {
    pattern: word(String.raw`(?:(?:this|next)\s+)?(${WEEKDAY_WORDS})`),
    resolve: (m, now) => addLocalDays(now, daysUntil(now, WEEKDAYS[m[1].toLowerCase()])),
  },
];

interface Clock {
  hours: number;
  minutes: number;
}

interface TimeMatcher {
  pattern: RegExp;
  /** The time the words name; null when they name no valid time. */
  resolve(match: RegExpExecArray): Clock | null;
}

const TIME_MATCHERS: readonly TimeMatcher[] = [
  {
    pattern: word(String.raw`(?:at\s+)?(\d{1,2})(?::(\d{2}))?\s*(am|pm)`),
    resolve: (m) => {
      const hour = Number(m[1]);
      const minutes = m[2] === undefined ? 0 : Number(m[2]);
      if (hour < 1 || hour > 12 || minutes > 59) return null;
      const pm = m[3].toLowerCase() === "pm";
      return { hours: (hour % 12) + (pm ? 12 : 0), minutes };
    },
  },
  {
    // "at" in lower case only.
    pattern: word(String.raw`(?:at\s+)?(\d{1,2}):(\d{2})`, "u"),
    resolve: (m) => {
      const hours = Number(m[1]);
      const minutes = Number(m[2]);
      return hours <= 23 && minutes <= 59 ? { hours, minutes } : null;
    },
  },
  { pattern: word("noon|midday"), resolve: () => ({ hours: 12, minutes: 0 }) },
  { pattern: word("midnight"), resolve: () => ({ hours: 0, minutes: 0 }) },
];

interface DateWords {
  day: Date;
  range: TextRange;
  impliedHour?: number;
}

// Each matcher looks only at its first occurrence; the first whose occurrence is free wins.
function findDateWords(text: string, now: Date, claims: Claims): DateWords | null {
  for (const matcher of DATE_MATCHERS) {
    const match = firstMatch(matcher.pattern, text);
    if (!match) continue;
    const range = matchRange(match);
    if (!claims.isFree(range)) continue;
    const day = matcher.resolve(match, now);
    if (!day || !isUsableDate(day)) continue;
    return { day, range, impliedHour: matcher.impliedHour };
  }
  return null;
}

function findTimeWords(
  text: string,
  claims: Claims,
  dateRange: TextRange | null,
): { clock: Clock; range: TextRange } | null {
  for (const matcher of TIME_MATCHERS) {
    const match = firstMatch(matcher.pattern, text);
    if (!match) continue;
    const range = matchRange(match);
    if (!claims.isFree(range) || (dateRange && rangesOverlap(range, dateRange))) continue;
    const clock = matcher.resolve(match);
    if (clock) return { clock, range };
  }
  return null;
}

/**
 * The due date in `text`, using only characters `claims` leaves free. Date words and time words
 * are found independently and combined: a time alone lands today; a date alone is that day at
 * noon (or at its implied hour, "tonight" 20:00).
 */
export function findDue(
  text: string,
  now: Date,
  claims = new Claims(text.length),
): DueMatch | null {
  const date = findDateWords(text, now, claims);
  const time = findTimeWords(text, claims, date?.range ?? null);
  if (!date && !time) return null;

  const day = date?.day ?? addLocalDays(now, 0);
  const ranges: TextRange[] = [];
  if (date) ranges.push(date.range);
  let resolved: Date;
  let hasTime: boolean;
  if (time) {
    resolved = localDateTime(
      day.getFullYear(),
      day.getMonth(),
      day.getDate(),
      time.clock.hours,
      time.clock.minutes,
    );
    hasTime = true;
    ranges.push(time.range);
  } else if (date?.impliedHour !== undefined) {
    resolved = localDateTime(day.getFullYear(), day.getMonth(), day.getDate(), date.impliedHour);
    hasTime = true;
  } else {
    resolved = localDateTime(day.getFullYear(), day.getMonth(), day.getDate(), 12);
    hasTime = false;
  }
  if (!isUsableDate(resolved)) return null;
  ranges.sort((a, b) => a[0] - b[0]);
  return { date: resolved, hasTime, ranges };
}

/** A date read by the due grammar alone. */
export interface NaturalDate {
  /** ISO 8601 UTC instant. */
  iso: string;
  label: string;
  hasTime: boolean;
}

/** The due grammar over the whole text (list, label, priority and effort tokens are ignored). */
export function parseNaturalDate(text: string, now: Date = new Date()): NaturalDate | null {
  const due = findDue(text, now);
  if (!due) return null;
  return {
    iso: due.date.toISOString(),
    label: dueLabel(due.date, due.hasTime, now),
    hasTime: due.hasTime,
  };
}
