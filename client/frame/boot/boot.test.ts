import { QueryClient } from "@tanstack/react-query";
import { bootInterface, type BootSteps } from "./boot";

function recordingSteps(restore: () => Promise<void>): { steps: BootSteps; calls: string[] } {
  const calls: string[] = [];
  const note = (name: string) => () => void calls.push(name);
  const steps: BootSteps = {
    queueAnalytics: note("analytics"),
    markBooted: note("booted"),
    clearRecovery: note("clearRecovery"),
    armSounds: note("sounds"),
    queueShellWork: note("shell"),
    watchStaleModules: note("staleModules"),
    createCache: () => {
      calls.push("cache");
      return new QueryClient();
    },
    restore: () => {
      calls.push("restore");
      return restore();
    },
    startPersisting: note("persist"),
    startOutbox: note("outbox"),
    render: note("render"),
    handOffSplash: note("splash"),
  };
  return { steps, calls };
}

const ORDER = [
  "analytics",
  "booted",
  "clearRecovery",
  "sounds",
  "shell",
  "staleModules",
  "cache",
  "restore",
  "persist",
  "outbox",
  "render",
  "splash",
];

describe("bootInterface", () => {
  test.each([
    ["a restore that succeeds", () => Promise.resolve()],
    ["a restore that fails", () => Promise.reject(new Error("database gone"))],
  ])("runs every step once, in order, after %s", async (_name, restore) => {
    const { steps, calls } = recordingSteps(restore);
    await bootInterface(steps);
    expect(calls).toEqual(ORDER);
  });

  test("renders only after the restore has finished", async () => {
    let finish: () => void = () => {};
    const { steps, calls } = recordingSteps(() => new Promise<void>((r) => (finish = r)));
    const booting = bootInterface(steps);
    await Promise.resolve();
    expect(calls).not.toContain("render");
    expect(calls.at(-1)).toBe("restore");
    finish();
    await booting;
    expect(calls.slice(-4)).toEqual(["persist", "outbox", "render", "splash"]);
  });
});
