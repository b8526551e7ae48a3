// The next-actions focus page ("/focus"): the main area shows the busy placeholder, a centred "Loading" spinner.

import { RouteFallback } from "../viewKit/pages/RouteFallback";

export default function FocusPage() {
  return <RouteFallback />;
}
