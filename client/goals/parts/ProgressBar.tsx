// A progress bar in a status colour. It grows from 0 when first drawn (the motion tokens make
// that instant under reduced motion).

export function ProgressBar({
  value,
  color,
  label,
  min = 0,
}: {
  value: number;
  color: string;
  /** The accessible name. */
  label: string;
  /** The least width shown, in percent (a sliver says "nothing yet" better than nothing). */
  min?: number;
}) {
  const shown = Math.max(min, Math.min(100, value));
  return (
    <div
      className="gl-bar"
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={Math.round(value)}
    >
      <div className="gl-bar__fill" style={{ width: `${shown}%`, background: color }} />
    </div>
  );
}
