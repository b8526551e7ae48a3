// The navigation bar, pinned while the page scrolls: Previous / Today / Next and the range label
// (not on Agenda), the face switch, and on the grids the colour scheme; on Day and Week also the
// row density and the backlog switch.

import { ChevronLeft, ChevronRight } from "lucide-react";
import { Button, Checkbox, IconButton, SegmentedControl, cx, type Segment } from "../../ui";
import { COLOR_SCHEMES, type ColorScheme } from "../model/colors";
import type { CalendarView } from "../model/dates";
import { DENSITIES, type Density } from "../state/calendarPrefs";

const VIEW_OPTIONS: readonly Segment<CalendarView>[] = [
  { value: "day", label: "Day" },
  { value: "week", label: "Week" },
  { value: "month", label: "Month" },
  { value: "agenda", label: "Agenda" },
];
const DENSITY_LABELS: Record<Density, string> = {
  compact: "Compact",
  cozy: "Cozy",
  roomy: "Roomy",
};

export interface NavBarProps {
  view: CalendarView;
  onView: (view: CalendarView) => void;
  label: string;
  onStep: (direction: -1 | 1) => void;
  onToday: () => void;
  scheme: ColorScheme;
  onScheme: (scheme: ColorScheme) => void;
  density: Density;
  onDensity: (density: Density) => void;
  showBacklog: boolean;
  onShowBacklog: (show: boolean) => void;
}

function DensitySwitch({ value, onChange }: { value: Density; onChange: (d: Density) => void }) {
  return (
    <div className="cal-density" role="radiogroup" aria-label="Row density">
      {DENSITIES.map((d) => (
        <button
          key={d}
          type="button"
          role="radio"
          aria-checked={value === d}
          title={`${DENSITY_LABELS[d]} rows`}
          className={cx("cal-density__option", value === d && "is-active")}
          onClick={() => onChange(d)}
        >
          {DENSITY_LABELS[d]}
        </button>
      ))}
    </div>
  );
}

export function NavBar(props: NavBarProps) {
  const { view } = props;
  const grid = view === "day" || view === "week";
  return (
    <div className="cal-nav" role="toolbar" aria-label="Calendar navigation">
      {view !== "agenda" && (
        <div className="cal-nav__range">
          <IconButton
            label="Previous"
            icon={ChevronLeft}
            size="sm"
            onClick={() => props.onStep(-1)}
          />
          <Button size="sm" onClick={props.onToday}>
            Today
          </Button>
          <IconButton label="Next" icon={ChevronRight} size="sm" onClick={() => props.onStep(1)} />
          <span className="cal-nav__label" aria-live="polite">
            {props.label}
          </span>
        </div>
      )}
      <SegmentedControl
        label="View"
        options={VIEW_OPTIONS}
        value={view}
        onChange={props.onView}
        size="sm"
      />
      {view !== "agenda" && (
        <div className="cal-nav__scheme">
          <span className="cal-nav__caption">Colour by</span>
          <SegmentedControl
            label="Colour by"
            options={COLOR_SCHEMES}
            value={props.scheme}
            onChange={props.onScheme}
            size="sm"
          />
        </div>
      )}
      {grid && <DensitySwitch value={props.density} onChange={props.onDensity} />}
      {grid && (
        <Checkbox label="Backlog" checked={props.showBacklog} onChange={props.onShowBacklog} />
      )}
    </div>
  );
}
