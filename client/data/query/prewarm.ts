// Idle-time prewarming of view modules: during idle periods after the first paint, load the
// modules of the views most likely to be opened next, so the first switch to them is immediate.

import { IdlePriority, runWhenIdle } from "../ports/services";
import { ASSISTANT_BUBBLE_MODULE, warmLazyModule } from "./lazyModules";
import { pickLikelyNext } from "./routeUsage";

let routesWarmed = false;
let chromeWarmed = false;

/**
 * Once per run (later calls do nothing): queue the first likely view at ROUTE_FIRST and the
 * others at ROUTE_REST. Returns a function that cancels what has not run yet.
 */
export function prewarmLikelyRoutes(path: string): () => void {
  if (routesWarmed) return () => {};
  routesWarmed = true;
  const cancels = pickLikelyNext(path).map((view, index) =>
    runWhenIdle(
      () => warmLazyModule(view),
      index === 0 ? IdlePriority.ROUTE_FIRST : IdlePriority.ROUTE_REST,
    ),
  );
  return () => cancels.forEach((cancel) => cancel());
}

/** Once per run: queue the assistant bubble's module at CHROME. */
export function prewarmChrome(): () => void {
  if (chromeWarmed) return () => {};
  chromeWarmed = true;
  return runWhenIdle(() => warmLazyModule(ASSISTANT_BUBBLE_MODULE), IdlePriority.CHROME);
}

/** For tests: a new run. */
export function resetPrewarm(): void {
  routesWarmed = false;
  chromeWarmed = false;
}
