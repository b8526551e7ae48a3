// "Estimate vs. actual": for each task with both, its estimate and its tracked time as two bars
// on one scale (the largest of all the rows' values), the actual bar in the warning colour when it
// ran over. The task titles are buttons that open the task; finished tasks are struck through.

import type { KeyboardEvent } from "react";
import { Bar, BarChart, Cell, LabelList, Tooltip, XAxis, YAxis } from "recharts";
import type { TimeComparison } from "../../protocol";
import { formatMinutes } from "../../tasks";
import { ChartFrame, ChartTooltipCard, useChartMotion, useChartTheme } from "../../ui/charts";
import { comparisonBars, type ComparisonBar } from "./timeStatsText";

const ROW_HEIGHT = 56;
const TITLE_WIDTH = 190;

interface TickProps {
  x?: number;
  y?: number;
  index?: number;
}

function TitleTick({
  x = 0,
  y = 0,
  index = 0,
  bars,
  color,
  onOpen,
}: TickProps & { bars: ComparisonBar[]; color: string; onOpen: (id: string) => void }) {
  const bar = bars[index];
  if (!bar) return null;
  const open = () => onOpen(bar.taskId);
  const keys = (event: KeyboardEvent<SVGGElement>) => {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    open();
  };
  const shown = bar.title.length > 26 ? `${bar.title.slice(0, 25)}…` : bar.title;
  return (
    <g
      className="tp-tick"
      role="button"
      tabIndex={0}
      aria-label={bar.title}
      data-completed={bar.completed ? "" : undefined}
      onClick={open}
      onKeyDown={keys}
    >
      <title>{bar.title}</title>
      <text
        x={x - TITLE_WIDTH + 8}
        y={y}
        dy={4}
        fill={color}
        fontSize={13}
        textDecoration={bar.completed ? "line-through" : undefined}
      >
        {shown}
      </text>
    </g>
  );
}

export function EstimateChart({
  comparisons,
  onOpenTask,
}: {
  comparisons: readonly TimeComparison[];
  onOpenTask: (taskId: string) => void;
}) {
  const theme = useChartTheme();
  const motion = useChartMotion();
  const { bars, max } = comparisonBars(comparisons);
  const summary = bars
    .map((b) => `${b.title}: ${b.estLabel}, ${b.actualLabel}${b.over ? " (over)" : ""}`)
    .join("; ");
  return (
    <ChartFrame
      label="Estimate vs. actual"
      summary={summary}
      height={bars.length * ROW_HEIGHT + 24}
      interactive
    >
      <BarChart
        data={bars}
        layout="vertical"
        margin={{ top: 4, right: 96, bottom: 4, left: 0 }}
        barGap={2}
        barCategoryGap={10}
      >
        <XAxis type="number" domain={[0, Math.max(1, max)]} hide />
        <YAxis
          type="category"
          dataKey="title"
          width={TITLE_WIDTH}
          axisLine={false}
          tickLine={false}
          interval={0}
          tick={<TitleTick bars={bars} color={theme.text} onOpen={onOpenTask} />}
        />
        <Tooltip
          cursor={{ fill: theme.hover }}
          content={<ChartTooltipCard formatValue={(v) => formatMinutes(Math.round(v))} />}
        />
        <Bar
          {...motion}
          dataKey="estimate"
          name="est"
          fill={theme.accentSoft}
          radius={[0, 4, 4, 0]}
        >
          <LabelList
            dataKey="estLabel"
            position="right"
            fill={theme.muted}
            fontSize={11}
            className="tp-label tp-label--est"
          />
        </Bar>
        <Bar {...motion} dataKey="actual" name="actual" radius={[0, 4, 4, 0]}>
          {bars.map((b) => (
            <Cell key={b.taskId} fill={b.over ? theme.warning : theme.accent} />
          ))}
          <LabelList
            dataKey="actualLabel"
            position="right"
            fill={theme.text}
            fontSize={11}
            className="tp-label tp-label--actual"
          />
        </Bar>
      </BarChart>
    </ChartFrame>
  );
}
