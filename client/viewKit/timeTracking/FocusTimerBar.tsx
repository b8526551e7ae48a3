// The focus timer bar, present on every page while a session exists: a pill in the bottom left
// corner with the task, the elapsed time and the controls; the immersive overlay; and after a stop
// the recap of actual against planned time in the same corner.

import { useQueryClient } from "@tanstack/react-query";
import { Maximize2, Pause, Play, Square } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { queries } from "../../data";
import type { ActiveTimer, TaskTime } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { formatClock } from "../../tasks";
import { IconButton, Tooltip, cx } from "../../ui";
import { FocusOverlay } from "./FocusOverlay";
import { TimerRecap, type Recap } from "./TimerRecap";
import { useElapsedSeconds } from "./timerClock";
import { useActiveTimer } from "./useActiveTimer";
import { useTimerActions } from "./useTimerActions";
import "./focusTimer.css";

export function FocusTimerBar() {
  const timer = useActiveTimer();
  const actions = useTimerActions();
  const elapsed = useElapsedSeconds(timer);
  const client = useQueryClient();
  const { open } = useEditor();
  const [recap, setRecap] = useState<Recap | null>(null);
  const [immersive, setImmersive] = useState(false);
  const alive = useRef(true);
  useEffect(
    () => () => {
      alive.current = false;
    },
    [],
  );

  // A new session takes the recap's place; the overlay closes when the session is gone.
  const hasTimer = timer !== null;
  useEffect(() => {
    if (hasTimer) setRecap(null);
    else setImmersive(false);
  }, [hasTimer]);

  const stop = async (current: ActiveTimer) => {
    const { taskId, taskTitle } = current;
    const outcome = await actions.stop();
    if (!outcome.stopped) return;
    const sessionSeconds = outcome.entry?.seconds ?? 0;
    let totalSeconds = sessionSeconds;
    let estimateMinutes: number | null = null;
    try {
      const time = await client.fetchQuery(queries.taskTime<TaskTime>(taskId));
      totalSeconds = time.totalSeconds;
      estimateMinutes = time.estimateMinutes;
    } catch {
      // The recap still shows the session.
    }
    if (alive.current)
      setRecap({ taskId, taskTitle, sessionSeconds, totalSeconds, estimateMinutes });
  };

  if (!timer) {
    return recap ? (
      <TimerRecap recap={recap} onOpenTask={(id) => open(id)} onDismiss={() => setRecap(null)} />
    ) : null;
  }

  const paused = timer.state === "paused";
  const busy = actions.busy !== null;
  return (
    <>
      <div
        className={cx("ft-bar", paused && "ft-bar--paused")}
        role="region"
        aria-label="Focus timer"
      >
        <span className="ft-bar__pulse" aria-hidden="true" />
        <Tooltip
          content={`${paused ? "Paused" : "Working on"}: ${timer.taskTitle}`}
          describe={false}
        >
          <button type="button" className="ft-bar__task" onClick={() => open(timer.taskId)}>
            {timer.taskTitle}
          </button>
        </Tooltip>
        <span className="ft-bar__clock" role="timer">
          {formatClock(elapsed)}
        </span>
        <IconButton
          label="Enter focus mode"
          icon={Maximize2}
          size="sm"
          onClick={() => setImmersive(true)}
        />
        {paused ? (
          <IconButton
            label="Resume timer"
            icon={Play}
            size="sm"
            disabled={busy}
            onClick={() => void actions.resume()}
          />
        ) : (
          <IconButton
            label="Pause timer"
            icon={Pause}
            size="sm"
            disabled={busy}
            onClick={() => void actions.pause()}
          />
        )}
        <IconButton
          label="Stop timer"
          icon={Square}
          size="sm"
          disabled={busy}
          onClick={() => void stop(timer)}
        />
      </div>
      {immersive && (
        <FocusOverlay
          timer={timer}
          elapsed={elapsed}
          busy={actions.busy}
          onPause={() => void actions.pause()}
          onResume={() => void actions.resume()}
          onStop={() => void stop(timer)}
          onClose={() => setImmersive(false)}
        />
      )}
    </>
  );
}
