// The hover card of a chart: the category and one line per series, in the surface style of the
// design system. Pass it as the `content` of recharts' Tooltip.

export interface ChartTooltipCardProps {
  active?: boolean;
  label?: string | number;
  payload?: ReadonlyArray<{ name?: string | number; value?: unknown; color?: string }>;
  /** A series value as text (a duration, a count). */
  formatValue?: (value: number, name: string) => string;
  formatLabel?: (label: string) => string;
}

export function ChartTooltipCard({
  active,
  label,
  payload,
  formatValue = (value) => String(value),
  formatLabel = (text) => text,
}: ChartTooltipCardProps) {
  if (!active || !payload || payload.length === 0) return null;
  return (
    <div className="ui-chart-tooltip">
      <div className="ui-chart-tooltip__label">{formatLabel(String(label ?? ""))}</div>
      {payload.map((item, index) => (
        <div key={index} className="ui-chart-tooltip__row">
          <span className="ui-chart-tooltip__swatch" style={{ background: item.color }} />
          <span>{String(item.name ?? "")}</span>
          <span className="ui-chart-tooltip__value">
            {formatValue(Number(item.value ?? 0), String(item.name ?? ""))}
          </span>
        </div>
      ))}
    </div>
  );
}
