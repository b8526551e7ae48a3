// Charts (recharts) in the design system's colours: the frame, the palette, axis and grid props,
// and the hover card. Draw the chart itself with recharts' own components inside ChartFrame.

export { ChartFrame, type ChartFrameProps } from "./ChartFrame";
export { ChartTooltipCard, type ChartTooltipCardProps } from "./ChartTooltipCard";
export { ChartTooltipText, type ChartTooltipTextProps } from "./ChartTooltipText";
export { readChartTheme, useChartTheme, type ChartTheme } from "./chartTheme";
export { axisProps, gridProps } from "./axis";
export { CHART_ANIMATION_MS, useChartMotion } from "./chartMotion";
// Charts on recharts, themed by the design tokens: colours are CSS values (tokens included) the
// charts draw in through currentColor.

export { Ring, type RingProps } from "./Ring";
export { Sparkline, type SparklineProps } from "./Sparkline";
