import { afterAll, beforeAll, describe } from "vitest";

interface ProcessEnv {
  env: Record<string, string | undefined>;
}
const env = (globalThis as unknown as { process: ProcessEnv }).process.env;

/**
 * Zones the date rules are checked in: whole, negative, half-hour and 45-minute offsets.
 * Node re-reads TZ whenever it is assigned, so every Date created inside the block uses the zone.
 */
export const TEST_TIME_ZONES = [
  "UTC",
  "America/Los_Angeles",
  "Asia/Kolkata",
  "Pacific/Chatham",
] as const;

/** Runs `body` once per zone, with the process's local time zone set to it. */
export function describeInTimeZones(
  name: string,
  body: (zone: string) => void,
  zones: readonly string[] = TEST_TIME_ZONES,
): void {
  for (const zone of zones) {
    describe(`${name} [${zone}]`, () => {
      let previous: string | undefined;
      beforeAll(() => {
        previous = env.TZ;
        env.TZ = zone;
      });
      afterAll(() => {
        if (previous === undefined) delete env.TZ;
        else env.TZ = previous;
      });
      body(zone);
    });
  }
}

/** The offset (minutes east of UTC) the process's local zone has at `instant`. */
export function localOffsetAt(instant: Date): number {
  return -instant.getTimezoneOffset() || 0;
}
