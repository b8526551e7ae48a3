// Where "/" and every unmatched path lead: the home view setting (default "/dashboard"), or the
// last location when resuming is on; never the index itself.

export interface HomeInputs {
  homeView: string | null | undefined;
  resumeLastView: boolean;
  lastLocation: string | null;
}

export function homeDestination({ homeView, resumeLastView, lastLocation }: HomeInputs): string {
  let destination = homeView || "/dashboard";
  if (resumeLastView && lastLocation) destination = lastLocation;
  if (!destination || destination === "/" || destination.startsWith("/?")) return "/dashboard";
  return destination;
}

/** How long the redirect waits for the service's preferences before using the local values. */
export const HOME_PREFS_WAIT_MS = 1_500;
