// The timer's clock: elapsed time is worked out from the service's start instant whenever it is
// shown, never counted up tick by tick, so a window that slept for an hour shows the hour at once.

import { useEffect, useState } from "react";
import type { ActiveTimer } from "../../protocol";

export type TimerClockFacts = Pick<ActiveTimer, "state" | "startedAt" | "accumulatedSeconds">;

/**
 * Seconds tracked at `nowMs`: the banked seconds, plus while running the whole seconds since the
 * segment's start (none when the device's clock is behind it).
 */
export function elapsedSeconds(timer: TimerClockFacts, nowMs: number): number {
  const banked = Math.max(0, Math.floor(timer.accumulatedSeconds));
  if (timer.state !== "running") return banked;
  const started = Date.parse(timer.startedAt);
  if (!Number.isFinite(started)) return banked;
  return banked + Math.max(0, Math.floor((nowMs - started) / 1000));
}

/** Milliseconds from `nowMs` to the next whole second of a running segment. */
export function msToNextSecond(timer: TimerClockFacts, nowMs: number): number {
  const started = Date.parse(timer.startedAt);
  if (!Number.isFinite(started) || nowMs < started) return 1000;
  return 1000 - ((nowMs - started) % 1000);
}

/**
 * The elapsed seconds of the timer, redrawn on each whole second while it runs (and at once when
 * the window becomes visible again); still while paused. 0 without a timer.
 */
export function useElapsedSeconds(timer: TimerClockFacts | null | undefined): number {
  const [now, setNow] = useState(() => Date.now());
  const running = timer?.state === "running";
  const startedAt = timer?.startedAt;
  const banked = timer?.accumulatedSeconds;

  useEffect(() => {
    setNow(Date.now());
    if (!running || startedAt === undefined || banked === undefined) return undefined;
    const facts: TimerClockFacts = { state: "running", startedAt, accumulatedSeconds: banked };
    let timeout: ReturnType<typeof setTimeout>;
    const schedule = () => {
      timeout = setTimeout(
        () => {
          setNow(Date.now());
          schedule();
        },
        msToNextSecond(facts, Date.now()) + 5,
      );
    };
    const wake = () => {
      if (document.visibilityState !== "visible") return;
      clearTimeout(timeout);
      setNow(Date.now());
      schedule();
    };
    schedule();
    document.addEventListener("visibilitychange", wake);
    window.addEventListener("focus", wake);
    return () => {
      clearTimeout(timeout);
      document.removeEventListener("visibilitychange", wake);
      window.removeEventListener("focus", wake);
    };
  }, [running, startedAt, banked]);

  return timer ? elapsedSeconds(timer, now) : 0;
}
