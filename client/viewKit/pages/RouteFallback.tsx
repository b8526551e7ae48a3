// The busy placeholder shown where a view is still being built (and by views not built yet).

import { Spinner } from "../../ui";

export function RouteFallback() {
  return (
    <div className="frame-route-fallback" aria-busy="true">
      <Spinner size={20} label="Loading" />
    </div>
  );
}
