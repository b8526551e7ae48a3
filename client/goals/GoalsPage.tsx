// The goals page ("/goals"): the main area shows the busy placeholder, a centred "Loading" spinner.

import { RouteFallback } from "../viewKit/pages/RouteFallback";

export default function GoalsPage() {
  return <RouteFallback />;
}
