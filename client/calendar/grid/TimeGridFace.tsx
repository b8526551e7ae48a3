// The Day and Week faces: an hour-ruled grid of the day (or the week's seven days) with the
// scheduled tasks and timed events, the all-day band, each day's workload, the legend above and
// the backlog rail beside. Loaded only when first shown.

import { useQuery } from "@tanstack/react-query";
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from "react";
import { queries } from "../../data";
import { useReschedule } from "../../data/optimistic";
import type { ActiveTimer, Task } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { useStartFocus } from "../data/calendarActions";
import { backlogTasks } from "../model/backlog";
import { legendChips, type ColorScheme, type LegendFilter } from "../model/colors";
import { minuteOfDay, sameDay, visibleDays } from "../model/dates";
import { startAtMinute, type SchedulePatchLike } from "../model/moves";
import { buildWeek, conflictsAt, type DayColumn } from "../model/week";
import { readScratchNumber, writeScratch } from "../state/storage";
import {
  useCalendarEvents,
  useCalendarTasks,
  useColorContext,
  useNow,
  useWorkday,
} from "../state/useCalendarData";
import { AllDayBand } from "./AllDayBand";
import { BacklogRail } from "./BacklogRail";
import { DayColumnView, type ColumnDrops, type DropPreview } from "./DayColumnView";
import { DayHeader } from "./DayHeader";
import { currentTaskDrag, endTaskDrag } from "./dragState";
import { Legend } from "./Legend";
import type { BlockActions } from "./TaskBlock";

export const SCROLL_KEY = "calendarScrollTop";
export const GUTTER_PX = 56;

export interface GridFaceProps {
  view: "day" | "week";
  anchor: Date;
  scheme: ColorScheme;
  filter: LegendFilter | null;
  onFilter: (filter: LegendFilter | null) => void;
  hourHeight: number;
  showBacklog: boolean;
}

const HOURS = Array.from({ length: 24 }, (_, h) => h);

export default function TimeGridFace({
  view,
  anchor,
  scheme,
  filter,
  onFilter,
  hourHeight,
  showBacklog,
}: GridFaceProps) {
  const anchorTime = anchor.getTime();
  const days = useMemo(() => visibleDays(view, new Date(anchorTime)), [view, anchorTime]);
  const { tasks, loaded } = useCalendarTasks();
  const events = useCalendarEvents(days);
  const colors = useColorContext(scheme);
  const workday = useWorkday();
  const now = useNow();
  const reschedule = useReschedule();
  const startFocus = useStartFocus();
  const { open } = useEditor();
  const { data: timer } = useQuery(queries.activeTimer<ActiveTimer | null>());
  const focusTaskId = timer?.taskId ?? null;

  const openTasks = useMemo(() => tasks.filter((t) => !t.completedAt), [tasks]);
  const model = useMemo(
    () => buildWeek(days, openTasks, events, filter, scheme),
    [days, openTasks, events, filter, scheme],
  );
  const legend = useMemo(() => legendChips(openTasks, events, colors), [openTasks, events, colors]);
  const backlog = useMemo(
    () => backlogTasks(openTasks, filter, scheme),
    [openTasks, filter, scheme],
  );

  const [preview, setPreview] = useState<DropPreview | null>(null);
  const clearPreview = useCallback(() => setPreview(null), []);
  const send = useCallback(
    (taskId: string, patch: SchedulePatchLike) => void reschedule(taskId, patch),
    [reschedule],
  );

  const actions = useMemo<BlockActions>(
    () => ({
      open: (taskId) => open(taskId),
      reschedule: send,
      startFocus: (taskId) => void startFocus(taskId),
      dragStarted: () => {},
      dragEnded: clearPreview,
    }),
    [open, send, startFocus, clearPreview],
  );
  const drops = useMemo<ColumnDrops>(
    () => ({
      hover(column: DayColumn<Task>, minute: number) {
        const drag = currentTaskDrag();
        if (!drag) return;
        setPreview((p) =>
          p && p.key === column.key && p.minute === minute && p.minutes === drag.minutes
            ? p
            : {
                key: column.key,
                minute,
                minutes: drag.minutes,
                conflicts: conflictsAt(column, minute, drag.minutes, drag.taskId),
              },
        );
      },
      leave(column: DayColumn<Task>) {
        setPreview((p) => (p?.key === column.key ? null : p));
      },
      drop(column: DayColumn<Task>, taskId: string, minute: number) {
        setPreview(null);
        endTaskDrag();
        send(taskId, { startAt: startAtMinute(column.day, minute) });
      },
    }),
    [send],
  );

  // Scrolling: once each time the grid opens and its tasks have loaded, restore the run's last
  // offset, else bring now (when today is shown) or the workday's start to the middle.
  const scroller = useRef<HTMLDivElement>(null);
  const placed = useRef(false);
  const todayShown = days.some((d) => sameDay(d, now));
  useLayoutEffect(() => {
    const box = scroller.current;
    if (placed.current || !loaded || !box) return;
    placed.current = true;
    const saved = readScratchNumber(SCROLL_KEY);
    if (saved !== null && saved > 0) {
      box.scrollTop = saved;
      return;
    }
    const minute = todayShown ? minuteOfDay(new Date()) : workday.start;
    box.scrollTop = Math.max(0, (minute / 60) * hourHeight - box.clientHeight / 2);
  }, [loaded, todayShown, workday.start, hourHeight]);
  const frame = useRef(0);
  const onScroll = () => {
    if (frame.current) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = 0;
      if (scroller.current) writeScratch(SCROLL_KEY, String(scroller.current.scrollTop));
    });
  };

  const columns = model.columns.length;
  const template = `${GUTTER_PX}px repeat(${columns}, minmax(0, 1fr))`;
  return (
    <div className="cal-gridface">
      <Legend
        taskChips={legend.tasks}
        calendarChips={legend.calendars}
        filter={filter}
        onFilter={onFilter}
      />
      <div className="cal-gridface__body">
        <div className="cal-scroll" ref={scroller} onScroll={onScroll} data-calendar-grid={view}>
          <div className="cal-sticky">
            <div className="cal-row" style={{ gridTemplateColumns: template }}>
              <div className="cal-gutter-head" />
              {model.columns.map((c) => (
                <DayHeader
                  key={c.key}
                  day={c.day}
                  isToday={sameDay(c.day, now)}
                  committed={c.committed}
                  workdayStart={workday.start}
                  workdayEnd={workday.end}
                />
              ))}
            </div>
            {model.band.length > 0 && (
              <div className="cal-row" style={{ gridTemplateColumns: `${GUTTER_PX}px 1fr` }}>
                <div className="cal-gutter-label">all-day</div>
                <AllDayBand bars={model.band} lanes={model.bandLanes} columns={columns} />
              </div>
            )}
          </div>
          <div className="cal-row cal-hours" style={{ gridTemplateColumns: template }}>
            <div className="cal-gutter" style={{ height: 24 * hourHeight }}>
              {HOURS.map((h) => (
                <div key={h} className="cal-gutter__hour" style={{ height: hourHeight }}>
                  {h > 0 && <span>{String(h).padStart(2, "0")}:00</span>}
                </div>
              ))}
            </div>
            {model.columns.map((c) => (
              <DayColumnView
                key={c.key}
                column={c}
                hourHeight={hourHeight}
                isToday={sameDay(c.day, now)}
                now={now}
                preview={preview?.key === c.key ? preview : null}
                colors={colors}
                focusTaskId={focusTaskId}
                actions={actions}
                drops={drops}
              />
            ))}
          </div>
        </div>
        {showBacklog && (
          <BacklogRail
            tasks={backlog}
            colors={colors}
            onOpen={open}
            onUnschedule={(taskId) => {
              clearPreview();
              endTaskDrag();
              send(taskId, { startAt: null });
            }}
            onDragStarted={() => {}}
            onDragEnded={clearPreview}
          />
        )}
      </div>
    </div>
  );
}
