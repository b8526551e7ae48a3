import { describe, expect, it } from "vitest";
import { formatClock, formatDuration, formatMinutes } from "./timeFormats";

describe("time formats", () => {
  it.each([
    [0, "0:00"],
    [-12, "0:00"],
    [125.9, "2:05"],
    [245, "4:05"],
    [3599, "59:59"],
    [3723, "1:02:03"],
    [36000, "10:00:00"],
  ])("formatClock(%s) is %s", (seconds, text) => {
    expect(formatClock(seconds)).toBe(text);
  });

  it.each([
    [0, "0s"],
    [59, "59s"],
    [59.6, "1m"],
    [89, "1m"],
    [90, "2m"],
    [3570, "1h"],
    [3600, "1h"],
    [3900, "1h 5m"],
    [45 * 60, "45m"],
    [26 * 3600 + 60, "26h 1m"],
  ])("formatDuration(%s) is %s", (seconds, text) => {
    expect(formatDuration(seconds)).toBe(text);
  });

  it("formatMinutes counts in minutes", () => {
    expect(formatMinutes(15)).toBe("15m");
    expect(formatMinutes(90)).toBe("1h 30m");
    expect(formatMinutes(0)).toBe("0s");
  });
});
