import { formatEffort } from "../../services/settings/formatEffort";

// The estimate text ("1h30m", "2h", "45m") is shared with the settings page's sample.
export { formatEffort };

/** The title prefix of a task with an estimate: "[1h30m]"; "" without one. */
export function effortPrefix(minutes: number | null | undefined): string {
  const text = formatEffort(minutes);
  return text ? `[${text}]` : "";
}
