// The Month face: six weeks of days with their tasks and timed events as chips and the all-day
// and multi-day events as bars; task chips drag to another day (keeping their time of day); a
// day's number, or its "+{n} more", leads into that day. Loaded only when first shown.

import { memo, useMemo, useState } from "react";
import { useReschedule } from "../../data/optimistic";
import type { CalendarEvent, Task } from "../../protocol";
import { TASK_TITLE_ATTR, useEditor } from "../../services/editorController";
import { Button, Dialog, cx } from "../../ui";
import type { BandBar } from "../model/band";
import {
  eventColor,
  taskColor,
  type ColorContext,
  type ColorScheme,
  type LegendFilter,
} from "../model/colors";
import { SHORT_WEEKDAYS, clockText, longDate, monthGridDays, sameDay } from "../model/dates";
import { taskMinutes } from "../model/durations";
import { buildMonth, type MonthCell } from "../model/month";
import { monthDropStart } from "../model/moves";
import type { EventItem, TaskItem } from "../model/week";
import { bandTooltip } from "../grid/AllDayBand";
import { beginTaskDrag, carriesTask, droppedTaskId, endTaskDrag } from "../grid/dragState";
import {
  useCalendarEvents,
  useCalendarTasks,
  useColorContext,
  useNow,
} from "../state/useCalendarData";

export const DATE_STRIP_PX = 22;
export const MONTH_LANE_PX = 19;

export interface MonthFaceProps {
  anchor: Date;
  scheme: ColorScheme;
  filter: LegendFilter | null;
  onClearFilter: () => void;
  /** Sets the anchor and switches to the Day face. */
  onShowDay: (day: Date) => void;
}

function TaskChip({
  item,
  colors,
  onOpen,
}: {
  item: TaskItem<Task>;
  colors: ColorContext;
  onOpen: (id: string) => void;
}) {
  return (
    <button
      type="button"
      className="cal-mchip"
      draggable
      data-month-task={item.task.id}
      style={{ borderLeftColor: taskColor(item.task, colors) }}
      title={item.task.title}
      onClick={() => onOpen(item.task.id)}
      onDragStart={(event) =>
        beginTaskDrag(event, {
          taskId: item.task.id,
          grabOffset: 0,
          minutes: taskMinutes(item.task),
        })
      }
      onDragEnd={endTaskDrag}
    >
      <span className="cal-mchip__time">{clockText(item.start)}</span>
      <span className="cal-mchip__title" {...{ [TASK_TITLE_ATTR]: item.task.id }}>
        {item.task.title}
      </span>
    </button>
  );
}

function EventChip({ item }: { item: EventItem }) {
  return (
    <div
      className="cal-mchip cal-mchip--event"
      data-month-event=""
      style={{ borderLeftColor: eventColor(item.event) }}
      title={`${item.event.title} — ${item.event.calendarName}`}
    >
      <span className="cal-mchip__time">{clockText(item.start)}</span>
      <span className="cal-mchip__title">{item.event.title}</span>
    </div>
  );
}

const Cell = memo(function Cell({
  cell,
  today,
  colors,
  barSpace,
  onOpen,
  onShowDay,
  onMore,
  onDropTask,
}: {
  cell: MonthCell<Task>;
  today: boolean;
  colors: ColorContext;
  barSpace: number;
  onOpen: (id: string) => void;
  onShowDay: (day: Date) => void;
  onMore: (cell: MonthCell<Task>) => void;
  onDropTask: (taskId: string, day: Date) => void;
}) {
  const [over, setOver] = useState(false);
  return (
    <div
      className={cx(
        "cal-mcell",
        !cell.inMonth && "is-outside",
        today && "is-today",
        over && "is-drop-target",
      )}
      data-day={cell.key}
      onDragOver={(event) => {
        if (!carriesTask(event)) return;
        event.preventDefault();
        if (!over) setOver(true);
      }}
      onDragLeave={(event) => {
        const next = event.relatedTarget as Node | null;
        if (next && event.currentTarget.contains(next)) return;
        setOver(false);
      }}
      onDrop={(event) => {
        event.preventDefault();
        setOver(false);
        const id = droppedTaskId(event);
        endTaskDrag();
        if (id) onDropTask(id, cell.day);
      }}
    >
      <button
        type="button"
        className="cal-mcell__date"
        title={`Open ${longDate(cell.day)}`}
        onClick={() => onShowDay(cell.day)}
      >
        {cell.day.getDate()}
      </button>
      <div className="cal-mcell__chips" style={{ marginTop: barSpace }}>
        {cell.chips.map((chip) =>
          chip.kind === "task" ? (
            <TaskChip key={chip.id} item={chip} colors={colors} onOpen={onOpen} />
          ) : (
            <EventChip key={chip.id} item={chip} />
          ),
        )}
        {cell.more > 0 && (
          <button type="button" className="cal-mcell__more" onClick={() => onMore(cell)}>
            +{cell.more} more
          </button>
        )}
      </div>
    </div>
  );
});

function WeekBars({ bars }: { bars: BandBar<CalendarEvent>[] }) {
  return (
    <>
      {bars.map((bar, i) => (
        <div
          key={`${bar.event.linkId}:${bar.event.start}:${i}`}
          className="cal-mbar"
          data-band-event=""
          title={bandTooltip(bar.event)}
          style={{
            top: DATE_STRIP_PX + bar.lane * MONTH_LANE_PX,
            left: `${(bar.from / 7) * 100}%`,
            width: `${((bar.to - bar.from + 1) / 7) * 100}%`,
            borderLeftColor: eventColor(bar.event),
          }}
        >
          {bar.continuesBefore && "‹ "}
          {bar.event.title}
          {bar.continuesAfter && " ›"}
        </div>
      ))}
    </>
  );
}

function DaySheet({
  cell,
  onClose,
  onOpen,
  onShowDay,
}: {
  cell: MonthCell<Task>;
  onClose: () => void;
  onOpen: (id: string) => void;
  onShowDay: (day: Date) => void;
}) {
  const empty = cell.tasks.length === 0 && cell.events.length === 0;
  return (
    <Dialog
      open
      onClose={onClose}
      showClose
      title={longDate(cell.day)}
      footer={
        <Button
          onClick={() => {
            onClose();
            onShowDay(cell.day);
          }}
        >
          Open this day
        </Button>
      }
    >
      {empty ? (
        <p className="cal-sheet__empty">Nothing scheduled.</p>
      ) : (
        <ul className="cal-sheet__rows">
          {cell.tasks.map((item) => (
            <li key={item.id}>
              <button
                type="button"
                className="cal-sheet__row"
                onClick={() => {
                  onClose();
                  onOpen(item.task.id);
                }}
              >
                <span className="cal-mchip__time">{clockText(item.start)}</span>
                {item.task.title}
              </button>
            </li>
          ))}
          {cell.events.map((item) => (
            <li key={item.id} className="cal-sheet__row cal-sheet__row--event">
              <span className="cal-mchip__time">{clockText(item.start)}</span>
              {item.event.title}
            </li>
          ))}
        </ul>
      )}
    </Dialog>
  );
}

export default function MonthFace({
  anchor,
  scheme,
  filter,
  onClearFilter,
  onShowDay,
}: MonthFaceProps) {
  const anchorTime = anchor.getTime();
  const days = useMemo(() => monthGridDays(new Date(anchorTime)), [anchorTime]);
  const { tasks } = useCalendarTasks();
  const events = useCalendarEvents(days);
  const colors = useColorContext(scheme);
  const now = useNow();
  const reschedule = useReschedule();
  const { open } = useEditor();
  const [sheet, setSheet] = useState<MonthCell<Task> | null>(null);

  const openTasks = useMemo(() => tasks.filter((t) => !t.completedAt), [tasks]);
  const weeks = useMemo(
    () => buildMonth(new Date(anchorTime), openTasks, events, filter, scheme),
    [anchorTime, openTasks, events, filter, scheme],
  );
  const byId = useMemo(() => new Map(openTasks.map((t) => [t.id, t] as const)), [openTasks]);
  const dropTask = (taskId: string, day: Date) => {
    const task = byId.get(taskId);
    if (!task) return;
    void reschedule(taskId, { startAt: monthDropStart(task, day) });
  };

  return (
    <div className="cal-month">
      {filter && (
        <div className="cal-month__filter">
          <Button size="sm" onClick={onClearFilter}>
            Clear filter
          </Button>
        </div>
      )}
      <div className="cal-month__head">
        {SHORT_WEEKDAYS.map((d) => (
          <div key={d} className="cal-month__weekday">
            {d}
          </div>
        ))}
      </div>
      <div className="cal-month__weeks">
        {weeks.map((week) => {
          const barSpace = week.lanes > 0 ? week.lanes * MONTH_LANE_PX + 3 : 0;
          return (
            <div key={week.cells[0].key} className="cal-month__week">
              {week.cells.map((cell) => (
                <Cell
                  key={cell.key}
                  cell={cell}
                  today={sameDay(cell.day, now)}
                  colors={colors}
                  barSpace={barSpace}
                  onOpen={open}
                  onShowDay={onShowDay}
                  onMore={setSheet}
                  onDropTask={dropTask}
                />
              ))}
              <WeekBars bars={week.bars} />
            </div>
          );
        })}
      </div>
      {sheet && (
        <DaySheet cell={sheet} onClose={() => setSheet(null)} onOpen={open} onShowDay={onShowDay} />
      )}
    </div>
  );
}
