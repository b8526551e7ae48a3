import { afterEach, describe, expect, it, vi } from "vitest";

vi.mock("./ports/services", () => ({ toastError: () => 0 }));
vi.mock("./ports/settings", () => ({ resetServerPrefs: () => {} }));

afterEach(() => {
  delete window.__TUVO_TEST_HOOK__;
  delete window.__tuvoData;
});

describe("data test hook", () => {
  it("is absent unless the page asked for it", async () => {
    const { installDataDebugHook } = await import("./debugHook");
    expect(installDataDebugHook()).toBe(false);
    expect(window.__tuvoData).toBeUndefined();
  });

  it("round-trips a snapshot and times its restore when enabled", async () => {
    const { installDataDebugHook } = await import("./debugHook");
    window.__TUVO_TEST_HOOK__ = true;
    expect(installDataDebugHook()).toBe(true);
    await window.__tuvoData!.writeSnapshot(3, 2_000);
    const restored = await window.__tuvoData!.timeRestore();
    expect(restored.entries).toBe(3);
    expect(restored.ms).toBeGreaterThanOrEqual(0);
  });
});
