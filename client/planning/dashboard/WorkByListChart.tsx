// "Work by list": one row per list — its name, which opens the list, a bar of the share of its
// tasks done (round(100 × completed / total), 0 for an empty list) on a track of the rest, and
// "{completed}/{total}" at the end of the row.

import type { KeyboardEvent } from "react";
import { Bar, BarChart, Tooltip, XAxis, YAxis } from "recharts";
import type { ListWork } from "../../protocol";
import { ChartFrame, ChartTooltipText, useChartMotion, useChartTheme } from "../../ui/charts";
import { progressPercent } from "./dashboardModel";

const ROW_HEIGHT = 30;
const NAME_WIDTH = 150;
const COUNT_WIDTH = 56;

interface WorkRow {
  listId: string;
  name: string;
  percent: number;
  /** The part of the track not done (100 − percent). */
  rest: number;
  label: string;
}

function NameTick({
  x = 0,
  y = 0,
  index = 0,
  rows,
  color,
  onOpen,
}: {
  x?: number;
  y?: number;
  index?: number;
  rows: WorkRow[];
  color: string;
  onOpen: (listId: string) => void;
}) {
  const row = rows[index];
  if (!row) return null;
  const keys = (event: KeyboardEvent<SVGGElement>) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    onOpen(row.listId);
  };
  const shown = row.name.length > 20 ? `${row.name.slice(0, 19)}…` : row.name;
  return (
    <g
      className="db-work__name"
      role="link"
      tabIndex={0}
      aria-label={row.name}
      onClick={() => onOpen(row.listId)}
      onKeyDown={keys}
    >
      <title>{row.name}</title>
      <text x={x - NAME_WIDTH + 4} y={y} dy={4} fill={color} fontSize={13}>
        {shown}
      </text>
    </g>
  );
}

export function WorkByListChart({
  work,
  onOpenList,
}: {
  work: readonly ListWork[];
  onOpenList: (listId: string) => void;
}) {
  const theme = useChartTheme();
  const motion = useChartMotion();
  const rows: WorkRow[] = work.map((w) => ({
    listId: w.listId,
    name: w.name,
    percent: progressPercent(w.completed, w.total),
    rest: 100 - progressPercent(w.completed, w.total),
    label: `${w.completed}/${w.total}`,
  }));
  const summary = rows.map((r) => `${r.name}: ${r.label} done (${r.percent}%)`).join("; ");
  return (
    <ChartFrame
      label="Progress per list"
      summary={summary}
      height={rows.length * ROW_HEIGHT + 8}
      interactive
    >
      <BarChart
        data={rows}
        layout="vertical"
        margin={{ top: 4, right: 0, bottom: 4, left: 0 }}
        barCategoryGap={8}
      >
        <XAxis type="number" domain={[0, 100]} hide />
        <YAxis
          yAxisId="names"
          type="category"
          dataKey="listId"
          width={NAME_WIDTH}
          axisLine={false}
          tickLine={false}
          interval={0}
          tick={<NameTick rows={rows} color={theme.text} onOpen={onOpenList} />}
        />
        <YAxis
          yAxisId="counts"
          orientation="right"
          type="category"
          dataKey="label"
          width={COUNT_WIDTH}
          axisLine={false}
          tickLine={false}
          interval={0}
          tick={{ fill: theme.muted, fontSize: 12, fontFamily: theme.font }}
        />
        <Tooltip
          cursor={{ fill: theme.hover }}
          content={
            <ChartTooltipText<WorkRow> text={(r) => `${r.name}: ${r.label} (${r.percent}%)`} />
          }
        />
        <Bar
          {...motion}
          yAxisId="names"
          dataKey="percent"
          name="done"
          stackId="track"
          fill={theme.accent}
          radius={[4, 0, 0, 4]}
        />
        <Bar
          {...motion}
          yAxisId="names"
          dataKey="rest"
          name="to do"
          stackId="track"
          fill={theme.grid}
          radius={[0, 4, 4, 0]}
        />
      </BarChart>
    </ChartFrame>
  );
}
