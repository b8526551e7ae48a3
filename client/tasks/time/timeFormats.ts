// The time formats every display of tracked time uses: a running clock, a rounded duration and
// a duration given in minutes.

/** "m:ss" under an hour (4:05), else "h:mm:ss" (1:02:03); negative counts as 0, fractions dropped. */
export function formatClock(seconds: number): string {
  const total = Number.isFinite(seconds) ? Math.max(0, Math.floor(seconds)) : 0;
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = String(total % 60).padStart(2, "0");
  return h > 0 ? `${h}:${String(m).padStart(2, "0")}:${s}` : `${m}:${s}`;
}

/** "59s" under a minute; else whole minutes: "45m", "1h" on a whole hour, "1h 5m". */
export function formatDuration(seconds: number): string {
  const rounded = Number.isFinite(seconds) ? Math.round(seconds) : 0;
  if (rounded < 60) return `${rounded}s`;
  const minutes = Math.round(rounded / 60);
  if (minutes < 60) return `${minutes}m`;
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m === 0 ? `${h}h` : `${h}h ${m}m`;
}

/** `formatDuration` of a number of minutes. */
export function formatMinutes(minutes: number): string {
  return formatDuration(minutes * 60);
}
