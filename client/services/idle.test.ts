import {
  IDLE_DEADLINE_MS,
  IDLE_FALLBACK_MS,
  IdlePriority,
  pendingIdleTasks,
  runWhenIdle,
} from "./idle";

function setIdleCallback(value: unknown): void {
  Object.defineProperty(window, "requestIdleCallback", {
    value,
    configurable: true,
    writable: true,
  });
}

afterEach(() => {
  vi.useRealTimers();
  setIdleCallback(undefined);
});

describe("runWhenIdle without an idle notification (timer fallback)", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    setIdleCallback(undefined);
  });

  it("runs one task per period, by priority then by queuing order", () => {
    const ran: string[] = [];
    runWhenIdle(() => ran.push("rest"), IdlePriority.ROUTE_REST);
    runWhenIdle(() => ran.push("default-a"));
    runWhenIdle(() => ran.push("first"), IdlePriority.ROUTE_FIRST);
    runWhenIdle(() => ran.push("chrome"), IdlePriority.CHROME);
    runWhenIdle(() => ran.push("default-b"));
    runWhenIdle(() => ran.push("first-2"), IdlePriority.ROUTE_FIRST);

    vi.advanceTimersByTime(IDLE_FALLBACK_MS - 1);
    expect(ran).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(ran).toEqual(["first"]);
    vi.advanceTimersByTime(IDLE_FALLBACK_MS);
    expect(ran).toEqual(["first", "first-2"]);
    vi.advanceTimersByTime(IDLE_FALLBACK_MS * 4);
    expect(ran).toEqual(["first", "first-2", "chrome", "default-a", "default-b", "rest"]);
    expect(pendingIdleTasks()).toBe(0);
  });

  it("never runs a task cancelled before its turn", () => {
    const ran: string[] = [];
    runWhenIdle(() => ran.push("a"), 10);
    const cancel = runWhenIdle(() => ran.push("b"), 20);
    runWhenIdle(() => ran.push("c"), 30);
    cancel();
    vi.advanceTimersByTime(IDLE_FALLBACK_MS * 5);
    expect(ran).toEqual(["a", "c"]);
  });

  it("goes on after a failing task", () => {
    const ran: string[] = [];
    runWhenIdle(() => {
      throw new Error("boom");
    }, 1);
    runWhenIdle(() => ran.push("next"), 2);
    vi.advanceTimersByTime(IDLE_FALLBACK_MS * 2);
    expect(ran).toEqual(["next"]);
  });

  it("cancelling after the run does nothing", () => {
    const task = vi.fn();
    const cancel = runWhenIdle(task);
    vi.advanceTimersByTime(IDLE_FALLBACK_MS);
    cancel();
    expect(task).toHaveBeenCalledTimes(1);
  });
});

describe("runWhenIdle with requestIdleCallback", () => {
  it("asks for one idle period at a time, with a 2,000 ms deadline", () => {
    const periods: Array<() => void> = [];
    const ric = vi.fn((callback: () => void, _options?: { timeout: number }) => {
      periods.push(callback);
      return periods.length;
    });
    setIdleCallback(ric);
    const ran: number[] = [];
    runWhenIdle(() => ran.push(2), 2);
    runWhenIdle(() => ran.push(1), 1);
    expect(ric).toHaveBeenCalledTimes(1);
    expect(ric.mock.calls[0][1]).toEqual({ timeout: IDLE_DEADLINE_MS });

    periods.shift()!();
    expect(ran).toEqual([1]);
    expect(ric).toHaveBeenCalledTimes(2);
    periods.shift()!();
    expect(ran).toEqual([1, 2]);
    expect(ric).toHaveBeenCalledTimes(2); // nothing left: no further period requested
  });
});
