// After a new build's worker has taken over (offlineShell.ts), the next navigation inside the
// interface loads the new build: the document is reloaded at the new address, by the stale-module
// rules. A navigation is a moment when nothing is being typed.

import { useEffect, useRef } from "react";
import { useLocation } from "react-router";
import { shellUpdated } from "./offlineShell";
import { reloadForStaleChunk } from "./staleChunk";

export function NewBuildOnNavigation({
  reload = reloadForStaleChunk,
}: {
  reload?: () => Promise<boolean>;
}): null {
  const { pathname } = useLocation();
  const first = useRef(true);
  useEffect(() => {
    if (first.current) {
      first.current = false;
      return;
    }
    if (shellUpdated()) void reload();
  }, [pathname, reload]);
  return null;
}
