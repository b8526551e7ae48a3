import type { ComponentPropsWithRef } from "react";
import type { LucideIcon } from "lucide-react";
import "./Button.css";
import { cx } from "./cx";
import { Icon } from "./Icon";
import { Spinner } from "./Spinner";

export type ButtonVariant = "primary" | "secondary" | "ghost" | "danger";
export type ButtonSize = "sm" | "md" | "lg";

export interface ButtonProps extends ComponentPropsWithRef<"button"> {
  /** primary: the one main action of a view or dialog; secondary: everything else (default);
   * ghost: toolbar and low-emphasis actions; danger: destructive confirmation. */
  variant?: ButtonVariant;
  size?: ButtonSize;
  icon?: LucideIcon;
  iconEnd?: LucideIcon;
  /** Shows a spinner and blocks presses while an action runs. */
  loading?: boolean;
  /** Full width of the container. */
  block?: boolean;
}

export const ICON_SIZE: Record<ButtonSize, number> = { sm: 14, md: 16, lg: 18 };

export function Button({
  variant = "secondary",
  size = "md",
  icon,
  iconEnd,
  loading = false,
  block = false,
  className,
  children,
  type = "button",
  disabled,
  ...rest
}: ButtonProps) {
  const iconSize = ICON_SIZE[size];
  return (
    <button
      type={type}
      className={cx(
        "ui-button",
        `ui-button--${variant}`,
        `ui-button--${size}`,
        block && "ui-button--block",
        className,
      )}
      disabled={disabled || loading}
      aria-busy={loading || undefined}
      {...rest}
    >
      {loading ? <Spinner size={iconSize} /> : icon ? <Icon icon={icon} size={iconSize} /> : null}
      {children !== undefined && children !== null && (
        <span className="ui-button__label">{children}</span>
      )}
      {iconEnd && <Icon icon={iconEnd} size={iconSize} />}
    </button>
  );
}
