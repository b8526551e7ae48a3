// The legend above the grid: a chip per task bucket, then per calendar. A chip filters the grid
// (and the backlog and the month) to its bucket; pressing the active chip clears the filter.

import { CalendarDays } from "lucide-react";
import { Icon, cx } from "../../ui";
import { sameFilter, type LegendChip, type LegendFilter } from "../model/colors";

export interface LegendProps {
  taskChips: LegendChip[];
  calendarChips: LegendChip[];
  filter: LegendFilter | null;
  onFilter: (filter: LegendFilter | null) => void;
}

function Chip({
  chip,
  filter,
  onFilter,
  calendar,
}: { chip: LegendChip; calendar: boolean } & Omit<LegendProps, "taskChips" | "calendarChips">) {
  const active = sameFilter(chip.filter, filter);
  return (
    <button
      type="button"
      className={cx("cal-chip", active && "is-active", filter && !active && "is-dimmed")}
      aria-pressed={active}
      title={active ? `Showing only ${chip.label} — click to clear` : `Show only ${chip.label}`}
      onClick={() => onFilter(active ? null : chip.filter)}
    >
      {calendar && <Icon icon={CalendarDays} size={12} />}
      <span className="cal-dot" style={{ background: chip.color }} aria-hidden />
      {chip.label}
    </button>
  );
}

export function Legend({ taskChips, calendarChips, filter, onFilter }: LegendProps) {
  if (taskChips.length === 0 && calendarChips.length === 0) return null;
  return (
    <div className="cal-legend" role="group" aria-label="Legend">
      {taskChips.map((chip) => (
        <Chip
          key={`t:${chip.filter.key}`}
          chip={chip}
          calendar={false}
          filter={filter}
          onFilter={onFilter}
        />
      ))}
      {taskChips.length > 0 && calendarChips.length > 0 && (
        <span className="cal-legend__separator" aria-hidden />
      )}
      {calendarChips.map((chip) => (
        <Chip
          key={`c:${chip.filter.key}`}
          chip={chip}
          calendar
          filter={filter}
          onFilter={onFilter}
        />
      ))}
    </div>
  );
}
