import type { ReactNode } from "react";
import { labelPillStyle } from "./labelHue";
import "./taskColors.css";

export interface LabelPillProps {
  name: string;
  children?: ReactNode;
  className?: string;
}

/** A label painted with its derived hue. */
export function LabelPill({ name, children, className }: LabelPillProps) {
  return (
    <span
      className={className ? `tuvo-label-pill ${className}` : "tuvo-label-pill"}
      style={labelPillStyle(name)}
    >
      {children ?? name}
    </span>
  );
}
