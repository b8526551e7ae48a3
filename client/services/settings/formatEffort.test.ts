import { formatEffort } from "./formatEffort";

describe("formatEffort", () => {
  it.each([
    [null, ""],
    [undefined, ""],
    [0, ""],
    [-15, ""],
    [Number.NaN, ""],
    [45, "45m"],
    [1, "1m"],
    [60, "1h"],
    [120, "2h"],
    [90, "1h30m"],
    [125, "2h5m"],
    [29.6, "30m"],
  ])("formats %s as %j", (minutes, text) => {
    expect(formatEffort(minutes)).toBe(text);
  });
});
