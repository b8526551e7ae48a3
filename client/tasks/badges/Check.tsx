import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from "react";
import { Check as CheckGlyph } from "lucide-react";
import { Icon } from "../../ui";
import "./badges.css";

/** How long the completion celebration plays. */
export const CELEBRATION_MS = 480;

export interface CheckProps {
  /** The shown completion state. */
  done: boolean;
  /** Runs on press; the press does not also open the row around the check. */
  onToggle: () => void;
  disabled?: boolean;
  className?: string;
}

/**
 * The completion check. When the shown state turns from not done to done a short celebration
 * (a pop of the box and a ring) plays; a task already done when first shown does not play it.
 */
export function Check({ done, onToggle, disabled = false, className }: CheckProps) {
  const [celebrating, setCelebrating] = useState(false);
  const wasDone = useRef(done);

  useEffect(() => {
    const before = wasDone.current;
    wasDone.current = done;
    if (!done) {
      setCelebrating(false);
      return undefined;
    }
    if (before) return undefined;
    setCelebrating(true);
    const timer = setTimeout(() => setCelebrating(false), CELEBRATION_MS);
    return () => clearTimeout(timer);
  }, [done]);

  const press = (event: MouseEvent<HTMLButtonElement>) => {
    event.stopPropagation();
    onToggle();
  };
  // Keys that press the button must not also reach the row's own key handling.
  const keys = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.key === "Enter" || event.key === " ") event.stopPropagation();
  };

  const classes = ["tuvo-check"];
  if (done) classes.push("tuvo-check--done");
  if (celebrating) classes.push("tuvo-check--celebrate");
  if (className) classes.push(className);
  return (
    <button
      type="button"
      className={classes.join(" ")}
      aria-pressed={done}
      aria-label={done ? "Mark as not complete" : "Mark as complete"}
      disabled={disabled}
      onClick={press}
      onKeyDown={keys}
      onPointerDown={(event) => event.stopPropagation()}
      data-celebrating={celebrating || undefined}
    >
      <span className="tuvo-check__box" aria-hidden="true">
        <Icon icon={CheckGlyph} size={12} strokeWidth={3} />
      </span>
    </button>
  );
}
