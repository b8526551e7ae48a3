// Focus mode of the timer: the whole window, dimmed, with a slowly breathing ring, the elapsed
// time in large type, the task and its controls. The background and Escape close it; the centre
// stage does not. The session runs on underneath either way.

import { Minimize2, Pause, Play, Square } from "lucide-react";
import type { MouseEvent } from "react";
import { createPortal } from "react-dom";
import type { ActiveTimer } from "../../protocol";
import { useFocusTrap } from "../../services";
import { formatClock } from "../../tasks";
import { Button, IconButton } from "../../ui";
import type { TimerAction } from "./useTimerActions";

export interface FocusOverlayProps {
  timer: ActiveTimer;
  elapsed: number;
  busy: TimerAction | null;
  onPause: () => void;
  onResume: () => void;
  onStop: () => void;
  onClose: () => void;
}

export function FocusOverlay({
  timer,
  elapsed,
  busy,
  onPause,
  onResume,
  onStop,
  onClose,
}: FocusOverlayProps) {
  const trap = useFocusTrap<HTMLDivElement>({ onEscape: onClose });
  const paused = timer.state === "paused";
  const closeOnBackground = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onClose();
  };
  return createPortal(
    <div
      ref={trap}
      className="ft-overlay"
      role="dialog"
      aria-modal="true"
      aria-label="Focus mode"
      data-paused={paused ? "" : undefined}
      onClick={closeOnBackground}
    >
      <IconButton
        className="ft-overlay__exit"
        label="Exit focus mode (Esc)"
        icon={Minimize2}
        onClick={onClose}
      />
      <div className="ft-overlay__stage">
        <div className="ft-overlay__ring" aria-hidden="true" />
        <div className="ft-overlay__clock" role="timer">
          {formatClock(elapsed)}
        </div>
        <div className="ft-overlay__state">{paused ? "Paused" : "In focus"}</div>
        <div className="ft-overlay__title">{timer.taskTitle}</div>
        <div className="ft-overlay__actions">
          {paused ? (
            <Button icon={Play} onClick={onResume} disabled={busy !== null}>
              Resume
            </Button>
          ) : (
            <Button icon={Pause} onClick={onPause} disabled={busy !== null}>
              Pause
            </Button>
          )}
          <Button variant="primary" icon={Square} onClick={onStop} disabled={busy !== null}>
            Stop
          </Button>
        </div>
      </div>
      <p className="ft-overlay__hint" onClick={onClose}>
        Tap anywhere or press Esc to leave focus
      </p>
    </div>,
    document.body,
  );
}
