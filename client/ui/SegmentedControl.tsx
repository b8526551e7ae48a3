import { useRef, type KeyboardEvent } from "react";
import type { LucideIcon } from "lucide-react";
import "./SegmentedControl.css";
import { cx } from "./cx";
import { Icon } from "./Icon";

export interface Segment<T extends string> {
  value: T;
  label: string;
  icon?: LucideIcon;
  /** Show only the icon (the label stays the accessible name). */
  iconOnly?: boolean;
}

export interface SegmentedControlProps<T extends string> {
  /** Accessible name of the group. */
  label: string;
  options: readonly Segment<T>[];
  value: T;
  onChange: (value: T) => void;
  size?: "sm" | "md";
  className?: string;
}

/** A small one-of-several choice (a radio group): arrow keys move and choose. */
export function SegmentedControl<T extends string>({
  label,
  options,
  value,
  onChange,
  size = "md",
  className,
}: SegmentedControlProps<T>) {
  const refs = useRef<Array<HTMLButtonElement | null>>([]);
  const current = Math.max(
    0,
    options.findIndex((o) => o.value === value),
  );

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>): void => {
    const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
    if (step === undefined) return;
    event.preventDefault();
    const next = (current + step + options.length) % options.length;
    onChange(options[next].value);
    refs.current[next]?.focus();
  };

  return (
    <div
      role="radiogroup"
      aria-label={label}
      className={cx("ui-segmented", `ui-segmented--${size}`, className)}
      onKeyDown={onKeyDown}
    >
      {options.map((option, index) => {
        const selected = index === current;
        return (
          <button
            key={option.value}
            ref={(el) => {
              refs.current[index] = el;
            }}
            type="button"
            role="radio"
            aria-checked={selected}
            aria-label={option.iconOnly ? option.label : undefined}
            title={option.iconOnly ? option.label : undefined}
            tabIndex={selected ? 0 : -1}
            className="ui-segmented__item"
            onClick={() => onChange(option.value)}
          >
            {option.icon && <Icon icon={option.icon} size={size === "sm" ? 14 : 16} />}
            {!option.iconOnly && <span>{option.label}</span>}
          </button>
        );
      })}
    </div>
  );
}
