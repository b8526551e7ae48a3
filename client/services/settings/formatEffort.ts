// Compact estimate text, e.g. the "[1h30m]" prefix of a task title.

/** "" for no estimate or 0 or less; else "45m", "2h" or "1h30m". */
export function formatEffort(minutes: number | null | undefined): string {
  if (minutes === null || minutes === undefined || !Number.isFinite(minutes)) return "";
  const total = Math.round(minutes);
  if (total <= 0) return "";
  const hours = Math.floor(total / 60);
  const rest = total % 60;
  if (hours === 0) return `${rest}m`;
  return rest === 0 ? `${hours}h` : `${hours}h${rest}m`;
}
