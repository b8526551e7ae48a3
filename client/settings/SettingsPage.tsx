// The settings page ("/settings"): the main area shows the busy placeholder, a centred "Loading"
// spinner. The settings themselves live in client/services/settings.

import { RouteFallback } from "../viewKit/pages/RouteFallback";

export default function SettingsPage() {
  return <RouteFallback />;
}
