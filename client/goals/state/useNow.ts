// The clock for health: statuses move with time (the elapsed share of a timeline), so the page
// re-reads the time every minute as well as on every render.

import { useEffect, useState } from "react";

export const CLOCK_TICK_MS = 60_000;

export function useNow(tick = CLOCK_TICK_MS): number {
  const [, setTicks] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setTicks((n) => n + 1), tick);
    return () => clearInterval(timer);
  }, [tick]);
  return Date.now();
}
