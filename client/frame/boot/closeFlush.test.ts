import { QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";

const calls: string[] = [];
let answerPrefs: () => void = () => {};
let answerStore: () => void = () => {};

vi.mock("../../services/settings", () => ({
  flushServerPrefs: () => {
    calls.push("prefs");
    return new Promise<void>((resolve) => (answerPrefs = resolve));
  },
}));
vi.mock("../../data", () => ({
  storeBeforeClose: () => {
    calls.push("store");
    return new Promise<void>((_, reject) => (answerStore = () => reject(new Error("disk full"))));
  },
}));

const { flushBeforeClose, flushOnHostClose } = await import("./closeFlush");

afterEach(() => {
  calls.length = 0;
});

describe("flushing before the host closes the window", () => {
  it("starts every write at once and settles only when all have, even a failed one", async () => {
    let settled = false;
    const flushing = flushBeforeClose(new QueryClient()).then(() => (settled = true));
    expect(calls).toEqual(["prefs", "store"]);
    answerStore();
    await Promise.resolve();
    await Promise.resolve();
    expect(settled).toBe(false);
    answerPrefs();
    await flushing;
    expect(settled).toBe(true);
  });

  it("registers with a host that offers beforeClose, and with nothing else", async () => {
    const tasks: Array<() => unknown> = [];
    const host = {
      invoke: vi.fn(),
      beforeClose: (task: () => unknown) => {
        tasks.push(task);
        return () => {};
      },
    };
    expect(flushOnHostClose(new QueryClient(), host)).toBe(true);
    expect(tasks).toHaveLength(1);
    const running = tasks[0]();
    expect(calls).toEqual(["prefs", "store"]);
    answerPrefs();
    answerStore();
    await running;

    expect(flushOnHostClose(new QueryClient(), { invoke: vi.fn() })).toBe(false);
    expect(flushOnHostClose(new QueryClient(), undefined)).toBe(false);
  });
});
