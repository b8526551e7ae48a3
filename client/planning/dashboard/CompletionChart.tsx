// "Completion": one bar per day of the fourteen-day trend, as tall as its completions against the
// busiest day (at least 1), each under its narrow weekday letter; hovering reads
// "{date}: {completed}".

import { Bar, BarChart, Tooltip, XAxis, YAxis } from "recharts";
import type { TrendDay } from "../../protocol";
import {
  ChartFrame,
  ChartTooltipText,
  axisProps,
  useChartMotion,
  useChartTheme,
} from "../../ui/charts";
import { weekdayLetter } from "./dashboardModel";

/** "{date}: {completed}" for each day, for readers that do not see the bars. */
export function trendSummary(days: readonly TrendDay[]): string {
  return days.map((d) => `${d.date}: ${d.completed}`).join(", ");
}

export function CompletionChart({
  days,
  label = "Completions per day",
  height = 132,
  tooltip = (d: TrendDay) => `${d.date}: ${d.completed}`,
}: {
  days: readonly TrendDay[];
  label?: string;
  height?: number;
  tooltip?: (day: TrendDay) => string;
}) {
  const theme = useChartTheme();
  const motion = useChartMotion();
  const max = Math.max(1, ...days.map((d) => d.completed));
  return (
    <ChartFrame label={label} summary={trendSummary(days)} height={height}>
      <BarChart data={[...days]} margin={{ top: 6, right: 4, bottom: 0, left: 4 }}>
        <XAxis
          dataKey="date"
          {...axisProps(theme)}
          interval={0}
          tickFormatter={(date: string) => weekdayLetter(date)}
        />
        <YAxis hide domain={[0, max]} allowDecimals={false} />
        <Tooltip
          cursor={{ fill: theme.hover }}
          content={<ChartTooltipText<TrendDay> text={tooltip} />}
        />
        <Bar
          {...motion}
          dataKey="completed"
          name="completed"
          fill={theme.success}
          radius={[3, 3, 0, 0]}
          minPointSize={2}
        />
      </BarChart>
    </ChartFrame>
  );
}
