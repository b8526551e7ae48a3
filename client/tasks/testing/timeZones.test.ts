import { expect, it } from "vitest";
import { describeInTimeZones, localOffsetAt } from "./timeZones";

// Guards the zone switching itself: if the runtime ignored TZ, every zoned table would silently
// run in one zone.
const JULY_OFFSETS: Record<string, number> = {
  UTC: 0,
  "America/Los_Angeles": -7 * 60,
  "Asia/Kolkata": 5 * 60 + 30,
  "Pacific/Chatham": 12 * 60 + 45,
};

describeInTimeZones("local zone switching", (zone) => {
  it("puts Date in the zone", () => {
    expect(localOffsetAt(new Date(Date.UTC(2026, 6, 15, 12)))).toBe(JULY_OFFSETS[zone]);
  });
});
