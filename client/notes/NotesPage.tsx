// The notes page ("/notes"): the main area shows the busy placeholder, a centred "Loading" spinner.

import { RouteFallback } from "../viewKit/pages/RouteFallback";

export default function NotesPage() {
  return <RouteFallback />;
}
