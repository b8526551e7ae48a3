// The routed views of the main area. Views with a cache key (dashboard, lists, calendar, smart
// filters) stay built, at most MAX_ALIVE of them, most recently used first; only the active one
// is shown, the others keep the location they had when left. Views without a key are drawn live
// and discarded when left.

import { Suspense, useEffect, useState, type RefObject } from "react";
import { Route, Routes, useLocation, type Location } from "react-router";
import { ViewSlotScope } from "../../services/slots";
import { aliveForRender, touchAlive, type AliveEntry, type AliveLocation } from "./aliveList";
import { ComingSoon } from "../../viewKit/pages/ComingSoon";
import { HomeRedirect } from "./HomeRedirect";
import { RouteFallback } from "../../viewKit/pages/RouteFallback";
import { ROUTES, cacheKeyFor, type RouteRow } from "./routeTable";
import { useScrollMemory } from "./useScrollMemory";
import { VIEW_COMPONENTS } from "./viewModules";

function RowView({ row }: { row: RouteRow }) {
  if (typeof row.view === "object") return <ComingSoon title={row.view.comingSoon} />;
  const View = VIEW_COMPONENTS[row.view];
  return (
    <Suspense fallback={<RouteFallback />}>
      <View />
    </Suspense>
  );
}

const ROUTE_ELEMENTS = [
  ...ROUTES.map((row) => <Route key={row.path} path={row.path} element={<RowView row={row} />} />),
  <Route key="*" path="*" element={<HomeRedirect />} />,
];

function RoutedView({ location }: { location: AliveLocation | Location }) {
  return <Routes location={location}>{ROUTE_ELEMENTS}</Routes>;
}

export function KeepAliveRoutes({ scroller }: { scroller: RefObject<HTMLElement | null> }) {
  const location = useLocation();
  const { pathname, search, hash } = location;
  const currentKey = cacheKeyFor(pathname);
  const [entries, setEntries] = useState<readonly AliveEntry[]>([]);

  useEffect(() => {
    if (currentKey !== null) {
      setEntries((list) => touchAlive(list, currentKey, { pathname, search, hash }));
    }
  }, [currentKey, pathname, search, hash]);

  useScrollMemory(scroller, currentKey, currentKey ?? `live:${pathname}`);

  const drawn = aliveForRender(entries, currentKey, { pathname, search, hash });
  // Drawn in a fixed order (by key), so switching views never moves a built view in the page.
  const ordered = [...drawn].sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));

  return (
    <>
      {ordered.map((entry) => {
        const active = entry.key === currentKey;
        return (
          <div key={entry.key} className="frame-view" hidden={!active} data-view-key={entry.key}>
            <ViewSlotScope active={active}>
              <RoutedView location={active ? location : entry.location} />
            </ViewSlotScope>
          </div>
        );
      })}
      {currentKey === null && (
        <div key={`live:${pathname}`} className="frame-view">
          <ViewSlotScope active>
            <RoutedView location={location} />
          </ViewSlotScope>
        </div>
      )}
    </>
  );
}
