// Axis and grid props in the theme's quiet greys, for recharts' XAxis, YAxis and CartesianGrid.

import type { ChartTheme } from "./chartTheme";

export function axisProps(theme: ChartTheme) {
  return {
    tick: { fill: theme.muted, fontSize: 11, fontFamily: theme.font },
    axisLine: { stroke: theme.grid },
    tickLine: false,
  } as const;
}

export function gridProps(theme: ChartTheme) {
  return { stroke: theme.grid, strokeDasharray: "3 3", vertical: false } as const;
}
