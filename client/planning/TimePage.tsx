// The time page ("/time"): the main area shows the busy placeholder, a centred "Loading" spinner.

import { RouteFallback } from "../viewKit/pages/RouteFallback";

export default function TimePage() {
  return <RouteFallback />;
}
