// The frame every chart sits in: a named figure that fills the width of its container, with a
// text summary for screen readers. The drawing itself is hidden from them unless it holds
// controls of its own (`interactive`).

import type { ReactElement, ReactNode } from "react";
import { ResponsiveContainer } from "recharts";
import { cx } from "../cx";
import "./charts.css";

export interface ChartFrameProps {
  /** The figure's accessible name. */
  label: string;
  height: number;
  /** What the chart shows, in words. */
  summary: ReactNode;
  /** One recharts chart. */
  children: ReactElement;
  /** The drawing holds controls (buttons drawn in it). */
  interactive?: boolean;
  className?: string;
}

export function ChartFrame({
  label,
  height,
  summary,
  children,
  interactive = false,
  className,
}: ChartFrameProps) {
  return (
    <figure className={cx("ui-chart", className)} aria-label={label}>
      <div
        className="ui-chart__plot"
        aria-hidden={interactive ? undefined : true}
        style={{ height }}
      >
        <ResponsiveContainer width="100%" height={height} initialDimension={{ width: 640, height }}>
          {children}
        </ResponsiveContainer>
      </div>
      <figcaption className="ui-visually-hidden">{summary}</figcaption>
    </figure>
  );
}
