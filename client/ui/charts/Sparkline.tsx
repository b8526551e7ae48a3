// A small trend line: the points spread evenly from left to right over `min` (bottom) to `max`
// (top), a fading area under the line and a dot on the last point, all in `color` (any CSS
// colour, a design token included: the chart draws in `currentColor`).

import { useId } from "react";
import { Area, AreaChart, XAxis, YAxis } from "recharts";
import type { DotItemDotProps } from "recharts/types/util/types";
import "./charts.css";

export interface SparklineProps {
  points: readonly number[];
  color: string;
  width?: number;
  height?: number;
  /** Inner space around the line, in pixels. */
  padding?: number;
  min?: number;
  max?: number;
  /** The accessible name (the line itself is decoration). */
  label: string;
  className?: string;
}

export function Sparkline({
  points,
  color,
  width = 68,
  height = 20,
  padding = 2.5,
  min = 0,
  max = 100,
  label,
  className,
}: SparklineProps) {
  const gradient = `ui-spark-${useId().replace(/:/g, "")}`;
  const data = points.map((value, index) => ({ index, value }));
  const last = data.length - 1;
  const dot = ({ cx, cy, index }: DotItemDotProps) =>
    index === last && cx !== undefined && cy !== undefined ? (
      <circle key="last" className="ui-spark__dot" cx={cx} cy={cy} r={2} fill="currentColor" />
    ) : (
      <g key={index} />
    );
  return (
    <span
      className={["ui-spark", className].filter(Boolean).join(" ")}
      style={{ color, width, height }}
      role="img"
      aria-label={label}
    >
      <AreaChart
        width={width}
        height={height}
        data={data}
        margin={{ top: padding, right: padding, bottom: padding, left: padding }}
        accessibilityLayer={false}
      >
        <defs>
          <linearGradient id={gradient} x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="currentColor" stopOpacity={0.28} />
            <stop offset="100%" stopColor="currentColor" stopOpacity={0} />
          </linearGradient>
        </defs>
        <XAxis dataKey="index" type="number" domain={[0, Math.max(last, 1)]} hide />
        <YAxis type="number" domain={[min, max]} allowDataOverflow hide />
        <Area
          type="linear"
          dataKey="value"
          stroke="currentColor"
          strokeWidth={1.5}
          fill={`url(#${gradient})`}
          dot={dot}
          activeDot={false}
          isAnimationActive={false}
        />
      </AreaChart>
    </span>
  );
}
