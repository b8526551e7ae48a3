// The calendar's writes that are not optimistic: saving the settings, asking for a plan and
// starting a focus session on a block. Each reports its own failure.

import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef, useState } from "react";
import { invalidateFamilies, qk } from "../../data";
import { api, type CalendarPrefsInput, type GapPlan } from "../../protocol";
import { toast, toastError } from "../../services";
import { minutesEastOfUtc } from "../model/dates";

export const FOCUS_FAILED = "Couldn't start the focus session.";
export const PLAN_FAILED = "Couldn't plan your day.";
export const SAVE_FAILED = "Couldn't save your calendar settings.";
export const SAVED = "Calendar settings saved.";
export const PLAN_HORIZON_DAYS = 7;

const FOCUS_FAMILIES = ["activeTimer", "taskTime", "timeStats", "dashboard"] as const;

/** Starts a focus timer on the task, then refetches what shows the running timer. */
export function useStartFocus(): (taskId: string) => Promise<void> {
  const client = useQueryClient();
  return useCallback(
    async (taskId: string) => {
      try {
        await api.startTimer(taskId);
      } catch {
        toast.error(FOCUS_FAILED);
        return;
      }
      await invalidateFamilies(client, FOCUS_FAMILIES).catch(() => {});
    },
    [client],
  );
}

/** Saves the settings; resolves whether it did (a failure has been toasted). */
export function useSaveCalendarPrefs(): (input: CalendarPrefsInput) => Promise<boolean> {
  const client = useQueryClient();
  return useCallback(
    async (input: CalendarPrefsInput) => {
      try {
        const saved = await api.saveCalendarPrefs(input);
        client.setQueryData(qk.calendarPrefs(), saved);
      } catch (error) {
        toastError(error, SAVE_FAILED);
        return false;
      }
      await client.invalidateQueries({ queryKey: qk.calendarPrefs() }).catch(() => {});
      // A new feed brings new events for every range.
      await invalidateFamilies(client, ["calendarEvents"]).catch(() => {});
      toast.success(SAVED);
      return true;
    },
    [client],
  );
}

export interface GapPlanner {
  plan: GapPlan | null;
  running: boolean;
  /** A plan has succeeded on this page. */
  succeeded: boolean;
  run(): Promise<void>;
}

/** The page's plan: kept by the page, not in the query cache. */
export function useGapPlanner(includeWeekends: boolean): GapPlanner {
  const [plan, setPlan] = useState<GapPlan | null>(null);
  const [running, setRunning] = useState(false);
  const inFlight = useRef(false);
  const weekends = useRef(includeWeekends);
  weekends.current = includeWeekends;
  const run = useCallback(async () => {
    if (inFlight.current) return;
    inFlight.current = true;
    setRunning(true);
    try {
      const next = await api.planGaps({
        horizonDays: PLAN_HORIZON_DAYS,
        includeWeekends: weekends.current,
        tzOffsetMinutes: minutesEastOfUtc(),
      });
      setPlan(next);
    } catch (error) {
      toastError(error, PLAN_FAILED);
    } finally {
      inFlight.current = false;
      setRunning(false);
    }
  }, []);
  return { plan, running, succeeded: plan !== null, run };
}
