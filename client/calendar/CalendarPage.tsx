// The calendar ("/calendar"): scheduled tasks beside the events of the person's calendars, in four
// faces — Day and Week (an hour grid with the backlog rail), Month, and Agenda (the gap planner,
// the default). The page holds the anchor date, the legend filter, the backlog switch, the
// settings panel and the plan; the face, density and colour scheme persist per device.

import { lazy, Suspense, useCallback, useEffect, useRef, useState } from "react";
import { RouteFallback } from "../viewKit/pages/RouteFallback";
import { AgendaFace } from "./agenda/AgendaFace";
import "./calendar.css";
import { useGapPlanner } from "./data/calendarActions";
import { NavBar } from "./head/NavBar";
import { PageHead } from "./head/PageHead";
import type { LegendFilter } from "./model/colors";
import { rangeLabel, startOfDay, stepAnchor } from "./model/dates";
import { FeedSettings } from "./panel/FeedSettings";
import { HOUR_HEIGHT, useCalendarView, useColorScheme, useDensity } from "./state/calendarPrefs";
import { useCalendarPrefs } from "./state/useCalendarData";

const TimeGridFace = lazy(() => import("./grid/TimeGridFace"));
const MonthFace = lazy(() => import("./month/MonthFace"));

export default function CalendarPage() {
  const [view, setView] = useCalendarView();
  const [scheme, setScheme] = useColorScheme();
  const [density, setDensity] = useDensity();
  const [anchor, setAnchor] = useState(() => startOfDay(new Date()));
  const [filter, setFilter] = useState<LegendFilter | null>(null);
  const [showBacklog, setShowBacklog] = useState(true);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [includeWeekends, setIncludeWeekends] = useState(false);
  const { prefs, loaded: prefsLoaded } = useCalendarPrefs();
  const planner = useGapPlanner(includeWeekends);
  const agenda = view === "agenda";

  // The plan runs by itself on the Agenda face once the prefs are there, until one succeeds.
  // Only showing the face or the prefs arriving start it; a failed plan waits for the button.
  const { run, running } = planner;
  const latest = useRef(planner);
  latest.current = planner;
  useEffect(() => {
    const { running: busy, succeeded, run: start } = latest.current;
    if (agenda && prefsLoaded && !busy && !succeeded) void start();
  }, [agenda, prefsLoaded]);

  const changeScheme = useCallback(
    (next: typeof scheme) => {
      setScheme(next);
      setFilter(null);
    },
    [setScheme],
  );
  const showDay = useCallback(
    (day: Date) => {
      setAnchor(startOfDay(day));
      setView("day");
    },
    [setView],
  );

  return (
    <div className="cal-page">
      <PageHead
        agenda={agenda}
        planning={running}
        settingsOpen={settingsOpen}
        onPlan={() => void run()}
        onToggleSettings={() => setSettingsOpen((open) => !open)}
      />
      <NavBar
        view={view}
        onView={setView}
        label={rangeLabel(view, anchor)}
        onStep={(direction) => setAnchor((a) => stepAnchor(view, a, direction))}
        onToday={() => setAnchor(startOfDay(new Date()))}
        scheme={scheme}
        onScheme={changeScheme}
        density={density}
        onDensity={setDensity}
        showBacklog={showBacklog}
        onShowBacklog={setShowBacklog}
      />
      {settingsOpen && (
        <div className="cal-settings" role="region" aria-label="Calendar settings">
          <FeedSettings
            prefs={prefs}
            includeWeekends={includeWeekends}
            onIncludeWeekends={setIncludeWeekends}
            onCancel={() => setSettingsOpen(false)}
            onSaved={() => {
              setSettingsOpen(false);
              void run();
            }}
          />
        </div>
      )}
      {agenda ? (
        <AgendaFace plan={planner.plan} waiting={!prefsLoaded || running} />
      ) : (
        <Suspense fallback={<RouteFallback />}>
          {view === "month" ? (
            <MonthFace
              anchor={anchor}
              scheme={scheme}
              filter={filter}
              onClearFilter={() => setFilter(null)}
              onShowDay={showDay}
            />
          ) : (
            <TimeGridFace
              view={view}
              anchor={anchor}
              scheme={scheme}
              filter={filter}
              onFilter={setFilter}
              hourHeight={HOUR_HEIGHT[density]}
              showBacklog={showBacklog}
            />
          )}
        </Suspense>
      )}
    </div>
  );
}
