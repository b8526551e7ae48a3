// A progress ring: the share `value` of `max` drawn clockwise from the top in `color` (any CSS
// colour) over a quiet track, with whatever the caller puts in its middle.

import type { ReactNode } from "react";
import { Cell, Pie, PieChart } from "recharts";
import "./charts.css";

export interface RingProps {
  value: number;
  max?: number;
  color: string;
  size?: number;
  thickness?: number;
  /** The accessible name, e.g. "Overall progress 40%". */
  label: string;
  children?: ReactNode;
  className?: string;
}

export function Ring({
  value,
  max = 100,
  color,
  size = 96,
  thickness = 9,
  label,
  children,
  className,
}: RingProps) {
  const done = Math.min(Math.max(value, 0), max);
  const data = [
    { key: "done", value: done },
    { key: "left", value: max - done },
  ];
  const outer = size / 2;
  return (
    <div
      className={["ui-ring", className].filter(Boolean).join(" ")}
      style={{ color, width: size, height: size }}
      role="img"
      aria-label={label}
    >
      <PieChart width={size} height={size} margin={{ top: 0, right: 0, bottom: 0, left: 0 }}>
        <Pie
          data={data}
          dataKey="value"
          startAngle={90}
          endAngle={-270}
          innerRadius={outer - thickness}
          outerRadius={outer}
          stroke="none"
          isAnimationActive={false}
        >
          <Cell className="ui-ring__done" fill="currentColor" />
          <Cell className="ui-ring__track" />
        </Pie>
      </PieChart>
      {children !== undefined && <div className="ui-ring__centre">{children}</div>}
    </div>
  );
}
