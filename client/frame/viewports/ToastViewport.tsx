// Draws the toast store at the bottom centre of the window, newest at the bottom.

import { useRef, useState, type PointerEvent } from "react";
import { Bell, CircleCheck, CircleX, X } from "lucide-react";
import { Icon, IconButton } from "../../ui";
import "./toasts.css";
import {
  dismiss,
  takeToastAction,
  useToasts,
  type Toast,
  type ToastKind,
} from "../../services/toasts";

/** A horizontal touch drag fades the toast out completely at this distance. */
export const SWIPE_FADE_PX = 180;
/** Releasing beyond this distance dismisses the toast. */
export const SWIPE_DISMISS_PX = 64;

const GLYPH: Record<ToastKind, typeof Bell> = { error: CircleX, success: CircleCheck, info: Bell };

export function ToastViewport() {
  const toasts = useToasts();
  return (
    // A layer above dialogs: an open dialog lets its toasts take focus (services/focusTrap.ts).
    <section className="toast-viewport" aria-label="Notifications" data-ui-layer="">
      {toasts.map((t) => (
        <ToastCard key={t.id} toast={t} />
      ))}
    </section>
  );
}

function ToastCard({ toast }: { toast: Toast }) {
  const [dx, setDx] = useState(0);
  const drag = useRef<{ id: number; x: number } | null>(null);

  const onPointerDown = (event: PointerEvent<HTMLDivElement>): void => {
    if (event.pointerType !== "touch") return;
    drag.current = { id: event.pointerId, x: event.clientX };
    event.currentTarget.setPointerCapture?.(event.pointerId);
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>): void => {
    if (drag.current?.id === event.pointerId) setDx(event.clientX - drag.current.x);
  };
  const onPointerEnd = (event: PointerEvent<HTMLDivElement>): void => {
    if (drag.current?.id !== event.pointerId) return;
    const moved = event.clientX - drag.current.x;
    drag.current = null;
    if (Math.abs(moved) > SWIPE_DISMISS_PX) dismiss(toast.id);
    else setDx(0);
  };

  const dragging = dx !== 0;
  return (
    <div
      className={`toast toast--${toast.kind}${dragging ? " toast--dragging" : ""}`}
      role={toast.kind === "error" ? "alert" : "status"}
      style={
        dragging
          ? {
              transform: `translateX(${dx}px)`,
              opacity: Math.max(0, 1 - Math.abs(dx) / SWIPE_FADE_PX),
            }
          : undefined
      }
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
    >
      <span className="toast__glyph">
        <Icon icon={GLYPH[toast.kind]} size={18} />
      </span>
      <p className="toast__message">{toast.message}</p>
      {toast.action && (
        <button type="button" className="toast__action" onClick={() => takeToastAction(toast.id)}>
          {toast.action.label}
        </button>
      )}
      <IconButton
        label="Dismiss"
        icon={X}
        size="sm"
        tooltip={false}
        className="toast__close"
        onClick={() => dismiss(toast.id)}
      />
    </div>
  );
}
