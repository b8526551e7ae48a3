// The calendar reads: settings, connected accounts and providers, events, recurring blocks and
// ideal-week templates. Their records belong to the calendar module.

import { qs, request } from "../request";

export const calendarEndpoints = {
  calendarPrefs: <T = unknown>() => request<T>("GET", "/calendar/prefs"),
  calendarAccounts: <T = unknown>() => request<T>("GET", "/calendar/accounts"),
  calendarProviders: <T = unknown>() => request<T>("GET", "/calendar/providers"),
  /** Events between two instants. */
  calendarEvents: <T = unknown>(from: string, to: string) =>
    request<T>("GET", `/calendar/events${qs({ from, to })}`),
  recurringBlocks: <T = unknown>() => request<T>("GET", "/calendar/blocks"),
  idealWeekTemplates: <T = unknown>() => request<T>("GET", "/calendar/ideal-week/templates"),
};
