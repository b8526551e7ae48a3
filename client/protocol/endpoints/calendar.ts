// The calendar: the published feed's events, the calendar settings, the gap planner and starting
// a focus session on a scheduled block. The calendar's own records are spelled here, once.

import { qs, request } from "../request";
import type { FocusTask, Instant } from "../records";

/** A foreign event from a connected calendar or the published feed (not a task). */
export interface CalendarEvent {
  linkId: string;
  title: string;
  /** The sub-calendar it comes from; also its legend bucket. */
  calendarName: string;
  color: string | null;
  /** An event without a start is ignored. */
  start: Instant | null;
  /** For an all-day event, the exclusive midnight after its last day. */
  end: Instant | null;
  allDay: boolean;
}

export interface CalendarEvents {
  events: CalendarEvent[];
}

export interface CalendarPrefs {
  calendarFeedUrl: string | null;
  /** Minutes after local midnight. */
  workdayStartMin: number;
  workdayEndMin: number;
  /** Minutes east of UTC, as the client last saved it. */
  tzOffsetMinutes: number;
  hasFeed: boolean;
}

export interface CalendarPrefsInput {
  calendarFeedUrl?: string | null;
  workdayStartMin?: number;
  workdayEndMin?: number;
  tzOffsetMinutes?: number;
}

export type TimeOfDay = "morning" | "afternoon" | "evening";

export interface CalendarGap {
  /** Unique per plan. */
  start: Instant;
  label: string;
  durationMinutes: number;
  timeOfDay: TimeOfDay;
  timeOfDayLabel: string;
  tasks: FocusTask[];
}

export interface GapPlan {
  gaps: CalendarGap[];
  freeMinutes: number;
  busyCount: number;
  filledGaps: number;
  note?: string;
}

export interface GapPlanParams {
  horizonDays?: number;
  includeWeekends?: boolean;
  /** Minutes EAST of UTC (+120 two hours ahead). */
  tzOffsetMinutes?: number;
  minGapMinutes?: number;
  perGap?: number;
}

export const calendarEndpoints = {
  calendarEvents: (from: Instant, to: Instant) =>
    request<CalendarEvents>("GET", `/calendar/events${qs({ from, to })}`),
  calendarPrefs: () => request<CalendarPrefs>("GET", "/calendar/prefs"),
  saveCalendarPrefs: (input: CalendarPrefsInput) =>
    request<CalendarPrefs>("PUT", "/calendar/prefs", input),
  planGaps: (params: GapPlanParams) => request<GapPlan>("POST", "/calendar/plan", params),
  calendarAccounts: <T = unknown>() => request<T>("GET", "/calendar/accounts"),
  calendarProviders: <T = unknown>() => request<T>("GET", "/calendar/providers"),
  recurringBlocks: <T = unknown>() => request<T>("GET", "/calendar/blocks"),
  idealWeekTemplates: <T = unknown>() => request<T>("GET", "/calendar/ideal-week/templates"),
};
