// The calendar's per-device choices: the face, the row density and the colour scheme. The scheme
// follows the user (the service preference "calendarColorScheme": a valid service value replaces
// the local one at sign-in); the other two stay on the device.

import { useCallback, useSyncExternalStore } from "react";
import { pushServerPref, registerServerPref } from "../../services/settings";
import type { ColorScheme } from "../model/colors";
import type { CalendarView } from "../model/dates";
import { readChoice, writeChoice } from "./storage";

export type Density = "compact" | "cozy" | "roomy";

export const VIEW_KEY = "calendarView";
export const DENSITY_KEY = "calendarDensity";
export const SCHEME_KEY = "calendarColorScheme";

export const VIEWS: readonly CalendarView[] = ["day", "week", "month", "agenda"];
export const DENSITIES: readonly Density[] = ["compact", "cozy", "roomy"];
export const SCHEMES: readonly ColorScheme[] = ["type", "list", "priority"];

/** The height of one hour row, in pixels. */
export const HOUR_HEIGHT: Readonly<Record<Density, number>> = { compact: 38, cozy: 52, roomy: 72 };

interface Choice<T extends string> {
  get(): T;
  set(value: T): void;
  subscribe(listener: () => void): () => void;
}

function choice<T extends string>(key: string, allowed: readonly T[], fallback: T): Choice<T> {
  let value = readChoice(key, allowed, fallback);
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set(next) {
      if (!allowed.includes(next) || next === value) return;
      value = next;
      writeChoice(key, next);
      for (const listener of listeners) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

export const viewChoice = choice<CalendarView>(VIEW_KEY, VIEWS, "agenda");
export const densityChoice = choice<Density>(DENSITY_KEY, DENSITIES, "cozy");
export const schemeChoice = choice<ColorScheme>(SCHEME_KEY, SCHEMES, "type");

registerServerPref(SCHEME_KEY, (value) => {
  if (typeof value === "string" && (SCHEMES as readonly string[]).includes(value)) {
    schemeChoice.set(value as ColorScheme);
  }
});

function useChoice<T extends string>(c: Choice<T>): [T, (value: T) => void] {
  const value = useSyncExternalStore(c.subscribe, c.get, c.get);
  return [value, c.set];
}

export const useCalendarView = () => useChoice(viewChoice);
export const useDensity = () => useChoice(densityChoice);

/** The scheme; a change is also written through to the service. */
export function useColorScheme(): [ColorScheme, (value: ColorScheme) => void] {
  const [value, set] = useChoice(schemeChoice);
  const change = useCallback(
    (next: ColorScheme) => {
      set(next);
      pushServerPref(SCHEME_KEY, next);
    },
    [set],
  );
  return [value, change];
}
