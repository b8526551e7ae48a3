// A task's "Time tracking" section: the time tracked on it (counting up while the focus timer runs
// on it), start and stop, the estimate comparison, its entries, and minutes logged by hand. It
// reads everything itself from a task id, so any task screen can show it.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Play, Square } from "lucide-react";
import { useId, useState, type FormEvent } from "react";
import { invalidateFamilies, qk, queries } from "../../data";
import { api, type TaskTime, type TimeEntry } from "../../protocol";
import { toastError } from "../../services";
import { formatClock, formatMinutes } from "../../tasks";
import { Button, Tooltip } from "../../ui";
import { estimateProgress, loggableMinutes } from "./taskTimeProgress";
import { TimeEntryLine } from "./TimeEntryLine";
import { useElapsedSeconds } from "./timerClock";
import { useActiveTimer } from "./useActiveTimer";
import { TIME_DERIVED_FAMILIES, useTimerActions } from "./useTimerActions";
import "./timeTracking.css";

export interface TaskTimeSectionProps {
  taskId: string;
  /** Keep the heading for screen readers only (a collapsible header around it names it). */
  hideTitle?: boolean;
}

export function TaskTimeSection({ taskId, hideTitle = false }: TaskTimeSectionProps) {
  const headingId = useId();
  const client = useQueryClient();
  const { data } = useQuery(queries.taskTime<TaskTime>(taskId));
  const timer = useActiveTimer();
  const onThisTask = timer !== null && timer.taskId === taskId;
  const elapsed = useElapsedSeconds(onThisTask ? timer : null);
  const actions = useTimerActions();
  const [minutes, setMinutes] = useState("");
  const [writing, setWriting] = useState(false);
  const busy = writing || actions.busy !== null;

  const total = (data?.totalSeconds ?? 0) + (onThisTask ? elapsed : 0);
  const estimate = data?.estimateMinutes ?? null;
  const progress = estimateProgress(total, estimate);

  const write = async (send: () => Promise<void>, failure: string) => {
    setWriting(true);
    try {
      await send();
      void invalidateFamilies(client, ["activeTimer", ...TIME_DERIVED_FAMILIES]);
    } catch (error) {
      toastError(error, failure);
    } finally {
      setWriting(false);
    }
  };

  const log = (event?: FormEvent) => {
    event?.preventDefault();
    const value = loggableMinutes(minutes);
    if (value === null || busy) return;
    setMinutes("");
    void write(async () => {
      client.setQueryData(qk.taskTime(taskId), await api.logTime(taskId, value));
    }, "Couldn't log time.");
  };

  const remove = (entry: TimeEntry) =>
    void write(async () => {
      await api.deleteTimeEntry(entry.id);
    }, "Couldn't delete the entry.");

  return (
    <section className="tt-section" aria-labelledby={headingId}>
      <h3 id={headingId} className={hideTitle ? "ui-visually-hidden" : "tt-section__title"}>
        Time tracking
      </h3>
      <div className="tt-section__total">
        <span className="tt-section__clock" role="timer">
          {formatClock(total)}
        </span>
        <span className="tt-section__caption">
          tracked{estimate !== null ? ` · est. ${formatMinutes(estimate)}` : ""}
        </span>
        {onThisTask ? (
          <Button size="sm" icon={Square} disabled={busy} onClick={() => void actions.stop()}>
            Stop
          </Button>
        ) : (
          <Button size="sm" icon={Play} disabled={busy} onClick={() => void actions.start(taskId)}>
            Start timer
          </Button>
        )}
      </div>
      {progress && (
        <div className="tt-section__progress" data-over={progress.over ? "" : undefined}>
          <Tooltip content={progress.tooltip} describe={false}>
            <div
              className="tt-bar"
              role="meter"
              aria-label={progress.tooltip}
              aria-valuemin={0}
              aria-valuemax={100}
              aria-valuenow={Math.round(progress.percent)}
              tabIndex={0}
            >
              <span className="tt-bar__fill" style={{ width: `${progress.percent}%` }} />
            </div>
          </Tooltip>
          <span className="tt-section__note">{progress.note}</span>
        </div>
      )}
      {data && data.entries.length > 0 && (
        <ul className="tt-entries" aria-label="Time entries">
          {data.entries.map((entry) => (
            <TimeEntryLine key={entry.id} entry={entry} onDelete={remove} deleting={busy} />
          ))}
        </ul>
      )}
      <form className="tt-section__log" onSubmit={log}>
        <input
          className="tt-section__minutes"
          type="number"
          min={1}
          inputMode="numeric"
          placeholder="Log minutes worked…"
          aria-label="Log minutes worked"
          value={minutes}
          onChange={(event) => setMinutes(event.target.value)}
        />
        <Button size="sm" type="submit" disabled={busy || minutes.trim() === ""}>
          Log
        </Button>
      </form>
    </section>
  );
}
