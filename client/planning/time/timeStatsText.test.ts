import { describe, expect, it } from "vitest";
import type { EstimateBias, TimeComparison } from "../../protocol";
import { biasText, biasTone, comparisonBars, daysSummary } from "./timeStatsText";

const bias = (ratio: number, taskCount = 2): EstimateBias => ({
  ratio,
  taskCount,
  totalEstimateMinutes: 90,
  totalActualMinutes: Math.round(90 * ratio),
});

const plain = (parts: { text: string }[]) => parts.map((p) => p.text).join("");

describe("estimate bias", () => {
  it.each([
    [1.1, "under"],
    [66 / 60, "under"],
    [1.09, "on"],
    [1, "on"],
    [0.91, "on"],
    [0.9, "over"],
    [0.5, "over"],
  ] as const)("ratio %s reads %s", (ratio, tone) => {
    expect(biasTone(ratio)).toBe(tone);
  });

  it("says by how much, and advises padding when estimates run short", () => {
    const under = biasText(bias(1.1));
    expect(plain(under.headline)).toBe("You under-estimate by about 10% on average.");
    expect(under.headline.filter((p) => p.strong).map((p) => p.text)).toEqual([
      "under-estimate",
      "10%",
    ]);
    expect(under.detail).toBe(
      "Across 2 tasks: estimated 1h 30m, actually took 1h 39m. Pad your estimates to plan a realistic workload.",
    );
    const over = biasText(bias(0.9, 1));
    expect(plain(over.headline)).toBe("You over-estimate by about 10% on average.");
    expect(over.detail).toBe("Across 1 task: estimated 1h 30m, actually took 1h 21m.");
    expect(plain(biasText(bias(1.09)).headline)).toBe(
      "Your estimates are spot on — within 10% of reality.",
    );
  });
});

describe("estimate against actual", () => {
  const row = (
    taskTitle: string,
    estimateMinutes: number,
    actualSeconds: number,
  ): TimeComparison => ({
    taskId: taskTitle,
    taskTitle,
    estimateMinutes,
    actualSeconds,
    completed: false,
  });

  it("puts every row on one scale and marks the ones over", () => {
    const { bars, max } = comparisonBars([row("a", 30, 45 * 60), row("b", 120, 20 * 60)]);
    expect(max).toBe(120);
    expect(bars.map((b) => [b.over, b.estLabel, b.actualLabel])).toEqual([
      [true, "est 30m", "actual 45m"],
      [false, "est 2h", "actual 20m"],
    ]);
  });

  it("has no scale without rows", () => {
    expect(comparisonBars([]).max).toBe(0);
  });
});

describe("days summary", () => {
  it("names the total and the busiest day", () => {
    const text = daysSummary([
      { date: "2024-03-01", seconds: 600 },
      { date: "2024-03-02", seconds: 3600 },
    ]);
    expect(text).toMatch(/^1h 10m tracked over the last 2 days; the most on .*2.*, 1h\.$/);
    expect(daysSummary([{ date: "2024-03-01", seconds: 0 }])).toBe(
      "0s tracked over the last 1 day.",
    );
  });
});
