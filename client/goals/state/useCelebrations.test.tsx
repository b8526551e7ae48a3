import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Goal } from "../../protocol";
import { goalRecord, keyResultRecord } from "../../protocol/testing/goalRecords";
import { installFakeMedia } from "../../services/testing/fakeMedia";
import { CELEBRATION_MS, useCelebrations } from "./useCelebrations";

const goal = (kr: number, overall: number): Goal[] => [
  goalRecord({
    id: "g",
    progress: overall,
    keyResults: [keyResultRecord({ id: "k", progress: kr })],
  }),
];

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("celebrations", () => {
  it("celebrate a result reaching 100 for 1.5 s, never what loads at 100", () => {
    installFakeMedia({ "(prefers-reduced-motion: reduce)": false });
    const { result, rerender } = renderHook(({ goals }) => useCelebrations(goals), {
      initialProps: { goals: goal(100, 50) },
    });
    expect([...result.current]).toEqual([]);
    rerender({ goals: goal(100, 100) });
    expect([...result.current]).toEqual(["g"]);
    act(() => vi.advanceTimersByTime(CELEBRATION_MS));
    expect([...result.current]).toEqual([]);
    // Falling back below 100 and reaching it again celebrates again.
    rerender({ goals: goal(80, 90) });
    rerender({ goals: goal(100, 100) });
    expect([...result.current].sort()).toEqual(["g", "k"]);
  });

  it("stay quiet under reduced motion", () => {
    installFakeMedia({ "(prefers-reduced-motion: reduce)": true });
    const { result, rerender } = renderHook(({ goals }) => useCelebrations(goals), {
      initialProps: { goals: goal(50, 50) },
    });
    rerender({ goals: goal(100, 100) });
    expect([...result.current]).toEqual([]);
  });
});
