// The search page ("/search"): the main area shows the busy placeholder, a centred "Loading" spinner.

import { RouteFallback } from "../viewKit/pages/RouteFallback";

export default function SearchPage() {
  return <RouteFallback />;
}
