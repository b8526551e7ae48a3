// "Work by list": one row per list — its name, which opens the list, a bar of the share of its
// tasks done (round(100 × completed / total), 0 for an empty list) and "{completed}/{total}".

import type { KeyboardEvent } from "react";
import { Bar, BarChart, LabelList, Tooltip, XAxis, YAxis } from "recharts";
import type { ListWork } from "../../protocol";
import { ChartFrame, ChartTooltipText, useChartMotion, useChartTheme } from "../../ui/charts";
import { progressPercent } from "./dashboardModel";

const ROW_HEIGHT = 30;
const NAME_WIDTH = 150;

interface WorkRow {
  listId: string;
  name: string;
  percent: number;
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
        margin={{ top: 4, right: 52, bottom: 4, left: 0 }}
        barCategoryGap={8}
      >
        <XAxis type="number" domain={[0, 100]} hide />
        <YAxis
          type="category"
          dataKey="listId"
          width={NAME_WIDTH}
          axisLine={false}
          tickLine={false}
          interval={0}
          tick={<NameTick rows={rows} color={theme.text} onOpen={onOpenList} />}
        />
        <Tooltip
          cursor={{ fill: theme.hover }}
          content={
            <ChartTooltipText<WorkRow> text={(r) => `${r.name}: ${r.label} (${r.percent}%)`} />
          }
        />
        <Bar
          {...motion}
          dataKey="percent"
          name="done"
          fill={theme.accent}
          background={{ fill: theme.grid, radius: 4 }}
          radius={4}
        >
          <LabelList
            dataKey="label"
            position="right"
            offset={8}
            fill={theme.muted}
            fontSize={12}
            className="db-work__label"
          />
        </Bar>
      </BarChart>
    </ChartFrame>
  );
}
