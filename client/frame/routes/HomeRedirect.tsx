// "/" and every unmatched path: wait (at most 1,500 ms) for the service's preferences, then go to
// the home view or the last location, replacing the history entry. A last location carrying
// `task=<id>` reopens that task through the task parameter.

import { useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { arePrefsHydrated, getSetting, onPrefsHydrated } from "../../services/settings";
import { getLastLocation } from "../location/lastLocation";
import { HOME_PREFS_WAIT_MS, homeDestination } from "../location/homeRedirect";
import { RouteFallback } from "../../viewKit/pages/RouteFallback";

export function HomeRedirect() {
  const navigate = useNavigate();
  const [ready, setReady] = useState(arePrefsHydrated);

  useEffect(() => {
    if (ready) return;
    const timer = setTimeout(() => setReady(true), HOME_PREFS_WAIT_MS);
    const stop = onPrefsHydrated(() => setReady(true));
    return () => {
      clearTimeout(timer);
      stop();
    };
  }, [ready]);

  useEffect(() => {
    if (!ready) return;
    const destination = homeDestination({
      homeView: getSetting("homeView"),
      resumeLastView: getSetting("resumeLastView"),
      lastLocation: getLastLocation(),
    });
    navigate(destination, { replace: true });
  }, [ready, navigate]);

  return <RouteFallback />;
}
