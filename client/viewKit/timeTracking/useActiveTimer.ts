// The user's focus session as the cache holds it (polled every 15 s and on window focus). The
// first time any session is seen, the `focusTried` setting is ticked.

import { useQuery } from "@tanstack/react-query";
import { useEffect } from "react";
import { queries } from "../../data";
import type { ActiveTimer } from "../../protocol";
import { getSetting, setSetting } from "../../services/settings";

export function useActiveTimer(): ActiveTimer | null {
  const { data } = useQuery(queries.activeTimer<ActiveTimer | null>());
  const timer = data ?? null;
  const seen = timer !== null;
  useEffect(() => {
    if (seen && !getSetting("focusTried")) setSetting("focusTried", true);
  }, [seen]);
  return timer;
}
