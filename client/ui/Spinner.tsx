import "./Spinner.css";
import { cx } from "./cx";

export interface SpinnerProps {
  /** Pixel size (default 16). */
  size?: number;
  /** Announced text; without one the spinner is decorative (e.g. inside a busy button). */
  label?: string;
  className?: string;
}

export function Spinner({ size = 16, label, className }: SpinnerProps) {
  const named = label !== undefined;
  return (
    <span
      className={cx("ui-spinner", className)}
      style={{ width: size, height: size }}
      role={named ? "status" : undefined}
      aria-label={label}
      aria-hidden={named ? undefined : true}
    >
      <svg viewBox="0 0 16 16" width={size} height={size} aria-hidden="true" focusable="false">
        <circle
          cx="8"
          cy="8"
          r="6.25"
          fill="none"
          stroke="currentColor"
          strokeWidth="1.75"
          opacity="0.2"
        />
        <path
          d="M14.25 8A6.25 6.25 0 0 0 8 1.75"
          fill="none"
          stroke="currentColor"
          strokeWidth="1.75"
          strokeLinecap="round"
        />
      </svg>
    </span>
  );
}
