import { footerText, parseBuildStamp } from "./buildStamp";

describe("footer build stamp", () => {
  test.each([
    ["aed00ac-2026-01-05T10:00:00.000Z", { commit: "aed00ac", date: "2026-01-05" }],
    ["2026-01-05T10:00:00.000Z", { commit: null, date: "2026-01-05" }],
    ["", { commit: null, date: null }],
  ])("%s", (stamp, expected) => {
    expect(parseBuildStamp(stamp)).toEqual(expected);
  });

  test.each([
    [{ commit: "aed00ac", date: "2026-01-05" }, "© 2026 Tuvo · build aed00ac · 2026-01-05"],
    [{ commit: "aed00ac", date: null }, "© 2026 Tuvo · build aed00ac"],
    [{ commit: null, date: "2026-01-05" }, "© 2026 Tuvo"],
  ])("%j", (stamp, expected) => {
    expect(footerText("Tuvo", 2026, stamp)).toBe(expected);
  });
});
