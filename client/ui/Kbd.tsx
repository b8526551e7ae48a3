import type { ReactNode } from "react";
import "./Kbd.css";
import { cx } from "./cx";

export interface KbdProps {
  children: ReactNode;
  className?: string;
}

/** One key of a shortcut, e.g. <Kbd>⌘</Kbd><Kbd>K</Kbd>. */
export function Kbd({ children, className }: KbdProps) {
  return <kbd className={cx("ui-kbd", className)}>{children}</kbd>;
}
