import { useId, type ReactNode } from "react";
import "./Switch.css";
import { cx } from "./cx";

export interface SwitchProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  /** Visible label; without one, pass aria-label. */
  label?: ReactNode;
  description?: ReactNode;
  disabled?: boolean;
  "aria-label"?: string;
  size?: "sm" | "md";
  className?: string;
}

/** An on/off switch (role "switch"); the whole row is clickable when it has a label. */
export function Switch({
  checked,
  onChange,
  label,
  description,
  disabled = false,
  size = "md",
  className,
  ...aria
}: SwitchProps) {
  const labelId = useId();
  const descriptionId = useId();
  const control = (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-labelledby={label ? labelId : undefined}
      aria-describedby={description ? descriptionId : undefined}
      disabled={disabled}
      className={cx("ui-switch", `ui-switch--${size}`)}
      onClick={() => onChange(!checked)}
      {...aria}
    >
      <span className="ui-switch__thumb" />
    </button>
  );
  if (!label) return control;
  return (
    <label className={cx("ui-switch-row", disabled && "ui-switch-row--disabled", className)}>
      <span className="ui-switch-row__text">
        <span id={labelId} className="ui-switch-row__label">
          {label}
        </span>
        {description && (
          <span id={descriptionId} className="ui-switch-row__description">
            {description}
          </span>
        )}
      </span>
      {control}
    </label>
  );
}
