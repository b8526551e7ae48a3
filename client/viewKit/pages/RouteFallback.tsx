// The busy placeholder: a centred "Loading" spinner where a view's module is still loading, and
// the whole of the pages that show nothing else.

import { Spinner } from "../../ui";

export function RouteFallback() {
  return (
    <div className="frame-route-fallback" aria-busy="true">
      <Spinner size={20} label="Loading" />
    </div>
  );
}
