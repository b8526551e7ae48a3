import { describe, expect, it, vi } from "vitest";
import { registerOfflineShell, type OfflineShellEnvironment } from "./offlineShell";

function environment(overrides: Partial<OfflineShellEnvironment> = {}) {
  const register = vi.fn(() => Promise.resolve({} as ServiceWorkerRegistration));
  let onLoad: (() => void) | undefined;
  const env: OfflineShellEnvironment = {
    enabled: true,
    desktop: false,
    workers: { register },
    loaded: () => false,
    onLoad: (listener) => void (onLoad = listener),
    ...overrides,
  };
  return { env, register, load: () => onLoad?.() };
}

describe("registerOfflineShell", () => {
  it("registers /sw.js for the whole origin once the page has loaded", () => {
    const { env, register, load } = environment();
    expect(registerOfflineShell(env)).toBe(true);
    expect(register).not.toHaveBeenCalled();
    load();
    expect(register).toHaveBeenCalledWith("/sw.js", { scope: "/" });
  });

  it("registers at once on a page already loaded, and a refusal changes nothing", async () => {
    const register = vi.fn(() => Promise.reject(new Error("insecure")));
    const { env } = environment({ loaded: () => true, workers: { register } });
    expect(registerOfflineShell(env)).toBe(true);
    expect(register).toHaveBeenCalledTimes(1);
    await Promise.resolve();
  });

  it.each([
    { name: "inside the desktop host", overrides: { desktop: true } },
    { name: "in a build without the shell", overrides: { enabled: false } },
    { name: "where there are no workers", overrides: { workers: undefined } },
  ])("does nothing $name", ({ overrides }) => {
    const { env, register, load } = environment(overrides);
    expect(registerOfflineShell(env)).toBe(false);
    load();
    expect(register).not.toHaveBeenCalled();
  });
});
