// The notifications page ("/notifications"): the main area shows the busy placeholder, a centred "Loading" spinner.

import { RouteFallback } from "../viewKit/pages/RouteFallback";

export default function NotificationsPage() {
  return <RouteFallback />;
}
