import { useEffect, useRef, type ReactNode } from "react";
import { Check, Minus } from "lucide-react";
import "./Checkbox.css";
import { cx } from "./cx";
import { Icon } from "./Icon";

export interface CheckboxProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  /** Visible label; without one, pass aria-label. */
  label?: ReactNode;
  /** Shown as a dash: some but not all of a group are checked. */
  indeterminate?: boolean;
  disabled?: boolean;
  "aria-label"?: string;
  className?: string;
}

/** A native checkbox in the design's look (keyboard and forms work as usual). */
export function Checkbox({
  checked,
  onChange,
  label,
  indeterminate = false,
  disabled = false,
  className,
  ...aria
}: CheckboxProps) {
  const ref = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (ref.current) ref.current.indeterminate = indeterminate;
  }, [indeterminate]);
  return (
    <label className={cx("ui-checkbox", disabled && "ui-checkbox--disabled", className)}>
      <input
        ref={ref}
        type="checkbox"
        className="ui-checkbox__input"
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.target.checked)}
        {...aria}
      />
      <span className="ui-checkbox__box" aria-hidden="true">
        <Icon icon={indeterminate ? Minus : Check} size={12} strokeWidth={3} />
      </span>
      {label && <span className="ui-checkbox__label">{label}</span>}
    </label>
  );
}
