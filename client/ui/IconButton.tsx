import type { ComponentPropsWithRef } from "react";
import type { LucideIcon } from "lucide-react";
import "./Button.css";
import { cx } from "./cx";
import { Icon } from "./Icon";
import { Tooltip } from "./Tooltip";
import type { ButtonSize, ButtonVariant } from "./Button";

export interface IconButtonProps extends Omit<ComponentPropsWithRef<"button">, "children"> {
  /** The accessible name, also shown as the tooltip. Required: an icon alone names nothing. */
  label: string;
  icon: LucideIcon;
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** Show the label as a tooltip on hover and keyboard focus (default true). */
  tooltip?: boolean;
  /** A keyboard hint shown in the tooltip, e.g. "⌘K". */
  shortcut?: string;
  /** For toggles: sets aria-pressed. */
  pressed?: boolean;
}

const GLYPH: Record<ButtonSize, number> = { sm: 14, md: 16, lg: 20 };

export function IconButton({
  label,
  icon,
  variant = "ghost",
  size = "md",
  tooltip = true,
  shortcut,
  pressed,
  className,
  type = "button",
  ...rest
}: IconButtonProps) {
  const button = (
    <button
      type={type}
      aria-label={label}
      aria-pressed={pressed}
      className={cx(
        "ui-button",
        "ui-icon-button",
        `ui-button--${variant}`,
        `ui-button--${size}`,
        className,
      )}
      {...rest}
    >
      <Icon icon={icon} size={GLYPH[size]} />
    </button>
  );
  if (!tooltip) return button;
  return (
    <Tooltip content={label} shortcut={shortcut} describe={false}>
      {button}
    </Tooltip>
  );
}
