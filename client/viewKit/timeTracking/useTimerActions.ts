// The timer's actions. The service decides the state: each answer is stored as the active timer
// at once (a poll still under way is cancelled first, so an older answer cannot overwrite it),
// then the families derived from tracked time are refetched. A failure toasts and changes
// nothing shown. While one action runs, `busy` names it.

import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useState } from "react";
import { invalidateFamilies, qk } from "../../data";
import { api, type ActiveTimer, type TimeEntry } from "../../protocol";
import { toastError } from "../../services";

/** Refetched after every start, pause, resume, stop, log or delete. */
export const TIME_DERIVED_FAMILIES = ["taskTime", "timeStats", "dashboard"] as const;

export type TimerAction = "start" | "pause" | "resume" | "stop";

export const TIMER_FAILURES = {
  start: "Couldn't start the timer.",
  pause: "Couldn't pause the timer.",
  resume: "Couldn't resume the timer.",
  stop: "Couldn't stop the timer.",
} as const;

/** A stop's outcome: the entry it made (null when none), or failed. */
export type StopOutcome = { stopped: true; entry: TimeEntry | null } | { stopped: false };

export interface TimerActions {
  busy: TimerAction | null;
  /** Whether the timer started; `failure` replaces the toast's fallback text. */
  start: (taskId: string, failure?: string) => Promise<boolean>;
  pause: () => Promise<boolean>;
  resume: () => Promise<boolean>;
  stop: () => Promise<StopOutcome>;
}

export function useTimerActions(): TimerActions {
  const client = useQueryClient();
  const [busy, setBusy] = useState<TimerAction | null>(null);

  const run = useCallback(
    async <T>(
      action: TimerAction,
      send: () => Promise<T>,
      timerOf: (answer: T) => ActiveTimer | null,
      failure: string,
    ): Promise<{ ok: true; answer: T } | { ok: false }> => {
      setBusy(action);
      try {
        const answer = await send();
        await client.cancelQueries({ queryKey: qk.activeTimer() });
        client.setQueryData(qk.activeTimer(), timerOf(answer) ?? null);
        void invalidateFamilies(client, TIME_DERIVED_FAMILIES);
        return { ok: true, answer };
      } catch (error) {
        toastError(error, failure);
        return { ok: false };
      } finally {
        setBusy(null);
      }
    },
    [client],
  );

  const start = useCallback(
    async (taskId: string, failure: string = TIMER_FAILURES.start) =>
      (
        await run(
          "start",
          () => api.startTimer(taskId),
          (t) => t ?? null,
          failure,
        )
      ).ok,
    [run],
  );
  const pause = useCallback(
    async () =>
      (
        await run(
          "pause",
          () => api.pauseTimer(),
          (t) => t ?? null,
          TIMER_FAILURES.pause,
        )
      ).ok,
    [run],
  );
  const resume = useCallback(
    async () =>
      (
        await run(
          "resume",
          () => api.resumeTimer(),
          (t) => t ?? null,
          TIMER_FAILURES.resume,
        )
      ).ok,
    [run],
  );
  const stop = useCallback(async (): Promise<StopOutcome> => {
    const result = await run(
      "stop",
      () => api.stopTimer(),
      () => null,
      TIMER_FAILURES.stop,
    );
    return result.ok ? { stopped: true, entry: result.answer ?? null } : { stopped: false };
  }, [run]);

  return { busy, start, pause, resume, stop };
}
