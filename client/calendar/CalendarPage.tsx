// Placeholder: the calendar arrives with its own feature. Until then its route shows the frame's busy
// placeholder instead of a broken page. Replace this module's default export with the real view.

import { RouteFallback } from "../viewKit/pages/RouteFallback";

export default function CalendarPage() {
  return <RouteFallback />;
}
