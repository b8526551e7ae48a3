// A hover card of one line, for charts whose point reads as a sentence ("2026-07-06: 3"). Pass it
// as the `content` of recharts' Tooltip with `text` making the line from the hovered datum.

export interface ChartTooltipTextProps<T> {
  active?: boolean;
  payload?: ReadonlyArray<{ payload?: T }>;
  text: (datum: T) => string;
}

export function ChartTooltipText<T>({ active, payload, text }: ChartTooltipTextProps<T>) {
  const datum = payload?.[0]?.payload;
  if (!active || datum === undefined) return null;
  return <div className="ui-chart-tooltip ui-chart-tooltip--line">{text(datum)}</div>;
}
