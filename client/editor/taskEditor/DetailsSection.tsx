// The Details section: status, priority, estimate, type and best time in a two-column grid, then
// the schedule (due, remind, start, hide, repeat) and the labels. Choices save when chosen; typed
// fields save when left (Enter leaves the estimate).

import { useQuery } from "@tanstack/react-query";
import {
  Bell,
  CalendarClock,
  CalendarDays,
  EyeOff,
  Repeat,
  SlidersHorizontal,
  Tags,
} from "lucide-react";
import { useId, type KeyboardEvent, type ReactNode } from "react";
import { queries } from "../../data";
import type { RecurrenceRule, TaskNode } from "../../protocol";
import { Icon } from "../../ui";
import { findList } from "../../viewKit/model/listTree";
import { DueTrigger } from "../../viewKit/schedule";
import { useAllStatuses, useBoardStatuses } from "../useBoardStatuses";
import { PRIORITY_OPTIONS, bestTimeChoices, statusChoices, typeChoices } from "./editorModel";
import { RepeatField } from "./RepeatField";
import { Section } from "./Section";
import type { SavePatch, TaskTexts } from "./useTaskTexts";

export interface DetailsSectionProps {
  task: TaskNode;
  texts: TaskTexts;
  save: SavePatch;
}

function Cell({
  label,
  htmlFor,
  children,
}: {
  label: string;
  htmlFor: string;
  children: ReactNode;
}) {
  return (
    <div className="te-cell">
      <label className="te-cell__label" htmlFor={htmlFor}>
        {label}
      </label>
      {children}
    </div>
  );
}

function ScheduleRow({
  icon,
  caption,
  children,
}: {
  icon: typeof Bell;
  caption: string;
  children: ReactNode;
}) {
  return (
    <div className="te-schedule__row">
      <span className="te-schedule__caption">
        <Icon icon={icon} size={14} />
        {caption}
      </span>
      <div className="te-schedule__control">{children}</div>
    </div>
  );
}

/** Enter leaves a one-line field (which saves it). */
const leaveOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
  if (event.key === "Enter" && !event.nativeEvent.isComposing) {
    event.preventDefault();
    event.currentTarget.blur();
  }
};

export function DetailsSection({ task, texts, save }: DetailsSectionProps) {
  const ids = useId();
  const tree = useQuery(queries.lists()).data;
  // Types and labels made elsewhere are offered: each opening asks again.
  const types = useQuery({ ...queries.taskTypes(), staleTime: 0 }).data ?? [];
  const labels = useQuery({ ...queries.labels(), staleTime: 0 }).data ?? [];
  const list = task.listId ? findList(tree, task.listId) : null;
  const board = useBoardStatuses(task.listId, !!list?.sharedBy);
  const all = useAllStatuses();
  const type = types.find((t) => t.name === task.type);
  const set = (patch: Partial<TaskNode>) => void save(task.id, patch);
  const local = texts.texts;

  return (
    <Section title="Details" icon={SlidersHorizontal} defaultOpen>
      <div className="te-grid">
        <Cell label="Status" htmlFor={`${ids}-status`}>
          <select
            id={`${ids}-status`}
            className="te-control"
            value={task.statusId ?? ""}
            onChange={(e) => set({ statusId: e.target.value || null })}
          >
            {statusChoices(board, task.statusId, all).map((c) => (
              <option key={c.value} value={c.value}>
                {c.label}
              </option>
            ))}
          </select>
        </Cell>
        <Cell label="Priority" htmlFor={`${ids}-priority`}>
          <select
            id={`${ids}-priority`}
            className="te-control"
            value={task.priority}
            onChange={(e) => set({ priority: Number(e.target.value) as TaskNode["priority"] })}
          >
            {PRIORITY_OPTIONS.map((p) => (
              <option key={p.value} value={p.value}>
                {p.label}
              </option>
            ))}
          </select>
        </Cell>
        <Cell label="Time estimate (min)" htmlFor={`${ids}-effort`}>
          <input
            id={`${ids}-effort`}
            className="te-control"
            type="number"
            min={0}
            inputMode="numeric"
            value={local.estimate}
            onChange={(e) => texts.change("estimate", e.target.value)}
            onKeyDown={leaveOnEnter}
            onBlur={() => texts.commit("estimate")}
          />
        </Cell>
        <Cell label="Type" htmlFor={`${ids}-type`}>
          <span className="te-type">
            {type && (
              <span
                className="te-type__dot"
                style={{ background: type.color }}
                aria-hidden="true"
              />
            )}
            <select
              id={`${ids}-type`}
              className="te-control"
              value={task.type ?? ""}
              onChange={(e) => set({ type: e.target.value || null })}
            >
              {typeChoices(types, task.type).map((c) => (
                <option key={c.value} value={c.value}>
                  {c.label}
                </option>
              ))}
            </select>
          </span>
        </Cell>
        <Cell label="Best time of day" htmlFor={`${ids}-best`}>
          <select
            id={`${ids}-best`}
            className="te-control"
            value={task.bestTime ?? ""}
            onChange={(e) => set({ bestTime: (e.target.value || null) as TaskNode["bestTime"] })}
          >
            {bestTimeChoices(type?.bestTime).map((c) => (
              <option key={c.value} value={c.value}>
                {c.label}
              </option>
            ))}
          </select>
        </Cell>
      </div>

      <div className="te-schedule">
        <ScheduleRow icon={CalendarDays} caption="Due">
          <DueTrigger value={task.dueAt} onPick={(dueAt) => set({ dueAt })} />
        </ScheduleRow>
        <ScheduleRow icon={Bell} caption="Remind">
          <DueTrigger
            value={task.remindAt}
            onPick={(remindAt) => set({ remindAt })}
            emptyText="No reminder"
            label="Reminder"
            clearLabel="Clear reminder"
          />
        </ScheduleRow>
        <ScheduleRow icon={CalendarClock} caption="Start">
          <input
            className="te-control"
            type="datetime-local"
            aria-label="Start date"
            value={local.startAt}
            onChange={(e) => texts.change("startAt", e.target.value)}
            onKeyDown={leaveOnEnter}
            onBlur={() => texts.commit("startAt")}
          />
        </ScheduleRow>
        <ScheduleRow icon={EyeOff} caption="Hide">
          <input
            className="te-control"
            type="datetime-local"
            aria-label="Hide until"
            value={local.hideUntil}
            onChange={(e) => texts.change("hideUntil", e.target.value)}
            onKeyDown={leaveOnEnter}
            onBlur={() => texts.commit("hideUntil")}
          />
        </ScheduleRow>
        <ScheduleRow icon={Repeat} caption="Repeat">
          <RepeatField
            rule={task.recurrence}
            onChange={(recurrence: RecurrenceRule | null) => set({ recurrence })}
          />
        </ScheduleRow>
      </div>

      <div className="te-cell te-labels">
        <label className="te-cell__label" htmlFor={`${ids}-labels`}>
          <Icon icon={Tags} size={14} />
          Labels / contexts
        </label>
        <input
          id={`${ids}-labels`}
          className="te-control"
          value={local.labels}
          placeholder="@work, @waiting"
          list={`${ids}-label-names`}
          onChange={(e) => texts.change("labels", e.target.value)}
          onKeyDown={leaveOnEnter}
          onBlur={() => texts.commit("labels")}
        />
        <datalist id={`${ids}-label-names`}>
          {labels.map((l) => (
            <option key={l.name} value={l.name} />
          ))}
        </datalist>
      </div>
    </Section>
  );
}
