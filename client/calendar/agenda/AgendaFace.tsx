// The Agenda face: the open slots of the working day, each with the tasks that fit it, narrowed
// to one task type by the chips.

import { useQuery } from "@tanstack/react-query";
import { Bell, CalendarCheck, CalendarX, Clock } from "lucide-react";
import { useMemo, useState } from "react";
import { queries } from "../../data";
import type { CalendarGap, FocusTask, GapPlan } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { Check, TaskBadges, TimePrefix } from "../../tasks";
import { Icon, Spinner, cx } from "../../ui";
import { useTaskDone } from "../../viewKit/rows/useTaskDone";
import { planSummary, slotFreeText } from "../model/agenda";

export const AGENDA_INTRO =
  "The open slots in your working day, each filled with the tasks that actually fit — by time, " +
  "time-of-day and context. Connect a calendar to plan around your meetings.";

export interface AgendaFaceProps {
  plan: GapPlan | null;
  /** The prefs are loading or the first plan is being computed. */
  waiting: boolean;
}

function ProposedTask({ task, typeColor }: { task: FocusTask; typeColor: string | undefined }) {
  const { open } = useEditor();
  const { done, toggleDone } = useTaskDone(task);
  return (
    <li className="cal-slot__task" onClick={() => open(task.id)}>
      <Check done={done} onToggle={toggleDone} />
      <div className="cal-slot__task-body">
        <button
          type="button"
          className="cal-slot__task-title"
          onClick={(e) => {
            e.stopPropagation();
            open(task.id);
          }}
        >
          {typeColor && <span className="cal-dot" style={{ background: typeColor }} aria-hidden />}
          <TimePrefix task={task} />
          <span>{task.title}</span>
        </button>
        <div className="cal-slot__task-meta">
          <span className="cal-slot__list">{task.listName ?? "No list"}</span>
          {task.reasons.map((reason) => (
            <span key={reason} className="cal-reason">
              {reason}
            </span>
          ))}
        </div>
      </div>
      <TaskBadges task={task} />
    </li>
  );
}

function SlotCard({
  gap,
  typeFilter,
  typeColors,
}: {
  gap: CalendarGap;
  typeFilter: string | null;
  typeColors: ReadonlyMap<string, string>;
}) {
  const tasks = typeFilter ? gap.tasks.filter((t) => t.type === typeFilter) : gap.tasks;
  return (
    <article className="cal-slot" aria-label={gap.label}>
      <header className="cal-slot__head">
        <Icon icon={Clock} size={14} />
        <span className="cal-slot__label">
          {gap.label}
          {slotFreeText(gap.durationMinutes)}
        </span>
        <span className={cx("cal-slot__badge", `cal-slot__badge--${gap.timeOfDay}`)}>
          {gap.timeOfDayLabel}
        </span>
      </header>
      {tasks.length > 0 ? (
        <ul className="cal-slot__tasks">
          {tasks.map((task) => (
            <ProposedTask
              key={task.id}
              task={task}
              typeColor={task.type ? typeColors.get(task.type) : undefined}
            />
          ))}
        </ul>
      ) : (
        <p className="cal-slot__empty">
          {typeFilter
            ? `Nothing of type "${typeFilter}" fits this slot.`
            : "Nothing in your lists fits this slot — a good time for a break, or to capture something new."}
        </p>
      )}
    </article>
  );
}

export function AgendaFace({ plan, waiting }: AgendaFaceProps) {
  const { data: types } = useQuery(queries.taskTypes());
  const [typeFilter, setTypeFilter] = useState<string | null>(null);
  const typeColors = useMemo(
    () => new Map((types ?? []).map((t) => [t.name, t.color] as const)),
    [types],
  );

  return (
    <div className="cal-agenda">
      <p className="cal-agenda__intro">{AGENDA_INTRO}</p>
      {plan?.note && (
        <div className="cal-agenda__note" role="note">
          <Icon icon={Bell} size={14} />
          <span>{plan.note}</span>
        </div>
      )}
      {waiting && !plan ? (
        <div className="cal-agenda__placeholder">
          <Spinner label="Planning your day" />
        </div>
      ) : plan && plan.gaps.length === 0 ? (
        <div className="cal-agenda__empty">
          <Icon icon={plan.busyCount > 0 ? CalendarX : CalendarCheck} size={20} />
          {plan.busyCount > 0 ? (
            <>
              <h2>Your day is fully booked</h2>
              <p>
                Every hour in your working day is spoken for — enjoy the focus, or free up a block
                to plan more.
              </p>
            </>
          ) : (
            <>
              <h2>No open slots today</h2>
              <p>
                Set a working-day window in your calendar and Tuvo will suggest what to slot into
                the free time.
              </p>
            </>
          )}
        </div>
      ) : plan ? (
        <>
          <p className="cal-agenda__summary">{planSummary(plan)}</p>
          {(types?.length ?? 0) > 0 && (
            <div className="cal-agenda__chips" role="group" aria-label="Task type">
              <button
                type="button"
                className={cx("cal-chip", typeFilter === null && "is-active")}
                aria-pressed={typeFilter === null}
                onClick={() => setTypeFilter(null)}
              >
                All
              </button>
              {(types ?? []).map((t) => (
                <button
                  key={t.id}
                  type="button"
                  className={cx("cal-chip", typeFilter === t.name && "is-active")}
                  aria-pressed={typeFilter === t.name}
                  onClick={() => setTypeFilter(typeFilter === t.name ? null : t.name)}
                >
                  <span className="cal-dot" style={{ background: t.color }} aria-hidden />
                  {t.name}
                </button>
              ))}
            </div>
          )}
          <div className="cal-agenda__slots">
            {plan.gaps.map((gap) => (
              <SlotCard key={gap.start} gap={gap} typeFilter={typeFilter} typeColors={typeColors} />
            ))}
          </div>
        </>
      ) : null}
    </div>
  );
}
