import type { ReactNode } from "react";
import type { LucideIcon } from "lucide-react";
import "./Badge.css";
import { cx } from "./cx";
import { Icon } from "./Icon";

export type BadgeTone = "neutral" | "accent" | "success" | "warning" | "danger";

export interface BadgeProps {
  tone?: BadgeTone;
  icon?: LucideIcon;
  children: ReactNode;
  className?: string;
}

/** A small status or count label. */
export function Badge({ tone = "neutral", icon, children, className }: BadgeProps) {
  return (
    <span className={cx("ui-badge", `ui-badge--${tone}`, className)}>
      {icon && <Icon icon={icon} size={12} />}
      {children}
    </span>
  );
}
