// The month grid: six weeks of day cells, each with at most three chips (its scheduled tasks by
// start, then its timed events), and the band events as bars laid out per week row.

import type { CalendarEvent } from "../../protocol";
import { isBandEvent, layoutBand, type BandBar } from "./band";
import { eventPasses, taskPasses, type ColorScheme, type LegendFilter } from "./colors";
import { dayKey, monthGridDays } from "./dates";
import {
  scheduledByDay,
  timedByDay,
  type CalendarTask,
  type EventItem,
  type TaskItem,
} from "./week";

export const MAX_CHIPS = 3;

export interface MonthCell<T extends CalendarTask = CalendarTask> {
  day: Date;
  key: string;
  inMonth: boolean;
  tasks: TaskItem<T>[];
  events: EventItem[];
  /** What fits in the cell: tasks first. */
  chips: (TaskItem<T> | EventItem)[];
  /** How many more there are than chips. */
  more: number;
}

export interface MonthWeek<T extends CalendarTask = CalendarTask> {
  cells: MonthCell<T>[];
  bars: BandBar<CalendarEvent>[];
  lanes: number;
}

export function buildMonth<T extends CalendarTask>(
  anchor: Date,
  tasks: readonly T[],
  events: readonly CalendarEvent[],
  filter: LegendFilter | null,
  scheme: ColorScheme,
): MonthWeek<T>[] {
  const days = monthGridDays(anchor);
  const scheduled = scheduledByDay(tasks.filter((t) => taskPasses(t, filter, scheme)));
  const shownEvents = events.filter((e) => eventPasses(e, filter));
  const timed = timedByDay(shownEvents);
  const bandEvents = shownEvents.filter(isBandEvent);
  const weeks: MonthWeek<T>[] = [];
  for (let w = 0; w < 6; w += 1) {
    const weekDays = days.slice(w * 7, w * 7 + 7);
    const cells = weekDays.map((day) => {
      const key = dayKey(day);
      const dayTasks = [...(scheduled.get(key) ?? [])].sort(
        (a, b) => a.start.getTime() - b.start.getTime(),
      );
      const dayEvents = timed.get(key) ?? [];
      const all = [...dayTasks, ...dayEvents];
      const chips = all.slice(0, MAX_CHIPS);
      return {
        day,
        key,
        inMonth: day.getMonth() === anchor.getMonth(),
        tasks: dayTasks,
        events: dayEvents,
        chips,
        more: all.length - chips.length,
      };
    });
    const { bars, lanes } = layoutBand(bandEvents, weekDays);
    weeks.push({ cells, bars, lanes });
  }
  return weeks;
}
