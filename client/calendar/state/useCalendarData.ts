// The calendar's reads: the open tasks (with the schedule overrides of reschedules in flight and
// without tasks whose delete is pending), the events of a window, the settings, and what the
// colour schemes need (task types and lists).

import { useQuery } from "@tanstack/react-query";
import { useEffect, useMemo, useState } from "react";
import { queries } from "../../data";
import {
  applyScheduleOverride,
  prunePendingDelete,
  usePendingDeleteVersion,
  useScheduleVersion,
} from "../../data/optimistic";
import type { CalendarEvent, CalendarEvents, CalendarPrefs, ListNode, Task } from "../../protocol";
import type { ColorContext, ColorScheme } from "../model/colors";
import { isoWindow } from "../model/dates";

export const DEFAULT_WORKDAY = { start: 540, end: 1080 } as const;
const NO_TASKS: Task[] = [];
const NO_EVENTS: CalendarEvent[] = [];

export function useCalendarTasks(): { tasks: Task[]; loaded: boolean } {
  const { data, isSuccess } = useQuery(queries.calendarTasks());
  const scheduleVersion = useScheduleVersion();
  const deleteVersion = usePendingDeleteVersion();
  const tasks = useMemo(() => {
    void scheduleVersion;
    void deleteVersion;
    const open = prunePendingDelete(data ?? NO_TASKS) as Task[];
    return open.map((task) => applyScheduleOverride(task));
  }, [data, scheduleVersion, deleteVersion]);
  return { tasks, loaded: isSuccess || data !== undefined };
}

export function useCalendarEvents(days: readonly Date[]): CalendarEvent[] {
  const { from, to } = isoWindow(days);
  const { data } = useQuery(queries.calendarEvents<CalendarEvents>(from, to));
  return useMemo(
    () => (data?.events ?? NO_EVENTS).filter((e) => typeof e.start === "string"),
    [data],
  );
}

export function useCalendarPrefs(): { prefs: CalendarPrefs | undefined; loaded: boolean } {
  const { data, isSuccess } = useQuery(queries.calendarPrefs<CalendarPrefs>());
  return { prefs: data ?? undefined, loaded: isSuccess };
}

/** The working day in minutes; 09:00–18:00 until the settings have loaded. */
export function useWorkday(): { start: number; end: number } {
  const { prefs } = useCalendarPrefs();
  return prefs
    ? { start: prefs.workdayStartMin, end: prefs.workdayEndMin }
    : { start: DEFAULT_WORKDAY.start, end: DEFAULT_WORKDAY.end };
}

function flattenLists(
  nodes: readonly ListNode[],
  out: Map<string, { name: string; color: string | null }>,
) {
  for (const node of nodes) {
    out.set(node.id, { name: node.name, color: node.color });
    if (node.children?.length) flattenLists(node.children, out);
  }
  return out;
}

export function useColorContext(scheme: ColorScheme): ColorContext {
  const { data: types } = useQuery(queries.taskTypes());
  const { data: lists } = useQuery(queries.lists());
  const typeColors = useMemo(
    () => new Map((types ?? []).map((t) => [t.name, t.color] as const)),
    [types],
  );
  const listMap = useMemo(() => flattenLists(lists ?? [], new Map()), [lists]);
  return useMemo(() => ({ scheme, typeColors, lists: listMap }), [scheme, typeColors, listMap]);
}

/** The current time, read again every minute. */
export function useNow(intervalMs = 60_000): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs]);
  return now;
}
