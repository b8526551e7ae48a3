// "Tracked per day": the time tracked on each of the last 30 days in the reader's zone.

import { Bar, BarChart, CartesianGrid, Tooltip, XAxis, YAxis } from "recharts";
import type { TimeDay } from "../../protocol";
import { formatDuration } from "../../tasks";
import {
  ChartFrame,
  ChartTooltipCard,
  axisProps,
  gridProps,
  useChartMotion,
  useChartTheme,
} from "../../ui/charts";
import { dayLabel, daysSummary } from "./timeStatsText";

export function DailyChart({ days }: { days: readonly TimeDay[] }) {
  const theme = useChartTheme();
  const motion = useChartMotion();
  const data = days.map((d) => ({
    date: d.date,
    label: dayLabel(d.date),
    minutes: d.seconds / 60,
  }));
  return (
    <ChartFrame label="Tracked per day" summary={daysSummary(days)} height={180}>
      <BarChart data={data} margin={{ top: 8, right: 8, bottom: 0, left: -16 }}>
        <CartesianGrid {...gridProps(theme)} />
        <XAxis dataKey="label" {...axisProps(theme)} interval="preserveStartEnd" minTickGap={24} />
        <YAxis
          {...axisProps(theme)}
          allowDecimals={false}
          tickFormatter={(m: number) => (m >= 60 ? `${Math.round(m / 60)}h` : `${m}m`)}
        />
        <Tooltip
          cursor={{ fill: theme.hover }}
          content={<ChartTooltipCard formatValue={(m) => formatDuration(m * 60)} />}
        />
        <Bar
          {...motion}
          dataKey="minutes"
          name="tracked"
          fill={theme.accent}
          radius={[3, 3, 0, 0]}
        />
      </BarChart>
    </ChartFrame>
  );
}
