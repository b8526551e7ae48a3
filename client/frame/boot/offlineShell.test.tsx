import { act, render } from "@testing-library/react";
import type { ComponentType } from "react";
import { MemoryRouter, useNavigate } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { OfflineShellEnvironment } from "./offlineShell";

type Shell = typeof import("./offlineShell");
let shell: Shell;

beforeEach(async () => {
  vi.resetModules();
  shell = await import("./offlineShell");
});

/** A stand-in for the page's service workers: the test hands control from one to the next. */
function fakeWorkers(register = vi.fn(() => Promise.resolve({} as ServiceWorkerRegistration))) {
  const events = new EventTarget();
  const workers = {
    controller: null as ServiceWorker | null,
    register,
    addEventListener: events.addEventListener.bind(events),
    takeOver(name: string) {
      workers.controller = { scriptURL: name } as ServiceWorker;
      events.dispatchEvent(new Event("controllerchange"));
    },
  };
  return workers;
}

function environment(overrides: Partial<OfflineShellEnvironment> = {}) {
  const workers = fakeWorkers();
  let onLoad: (() => void) | undefined;
  const env: OfflineShellEnvironment = {
    enabled: true,
    desktop: false,
    workers,
    loaded: () => false,
    onLoad: (listener) => void (onLoad = listener),
    ...overrides,
  };
  return { env, workers, load: () => onLoad?.() };
}

describe("registerOfflineShell", () => {
  it("registers /sw.js for the whole origin once the page has loaded", () => {
    const { env, workers, load } = environment();
    expect(shell.registerOfflineShell(env)).toBe(true);
    expect(workers.register).not.toHaveBeenCalled();
    load();
    expect(workers.register).toHaveBeenCalledWith("/sw.js", { scope: "/" });
  });

  it("registers at once on a page already loaded, and a refusal changes nothing", async () => {
    const workers = fakeWorkers(vi.fn(() => Promise.reject(new Error("insecure"))));
    const { env } = environment({ loaded: () => true, workers });
    expect(shell.registerOfflineShell(env)).toBe(true);
    expect(workers.register).toHaveBeenCalledTimes(1);
    await Promise.resolve();
  });

  it.each([
    { name: "inside the desktop host", overrides: { desktop: true } },
    { name: "in a build without the shell", overrides: { enabled: false } },
    { name: "where there are no workers", overrides: { workers: undefined } },
  ])("does nothing $name", ({ overrides }) => {
    const { env, workers, load } = environment(overrides);
    expect(shell.registerOfflineShell(env)).toBe(false);
    load();
    expect(workers.register).not.toHaveBeenCalled();
  });

  it("the first worker taking control is no update; the next one is", () => {
    const { env, workers } = environment();
    const told = vi.fn();
    shell.onShellUpdate(told);
    shell.registerOfflineShell(env);
    workers.takeOver("/sw.js#first");
    expect(shell.shellUpdated()).toBe(false);
    workers.takeOver("/sw.js#second");
    expect(shell.shellUpdated()).toBe(true);
    expect(told).toHaveBeenCalledTimes(1);
  });
});

describe("NewBuildOnNavigation", () => {
  function mount(
    reload: () => Promise<boolean>,
    NewBuildOnNavigation: ComponentType<{ reload?: () => Promise<boolean> }>,
  ) {
    let go: (path: string) => void = () => {};
    function Navigator() {
      const navigate = useNavigate();
      go = (path) => void navigate(path);
      return null;
    }
    render(
      <MemoryRouter initialEntries={["/dashboard"]}>
        <NewBuildOnNavigation reload={reload} />
        <Navigator />
      </MemoryRouter>,
    );
    return (path: string) => act(() => go(path));
  }

  it("loads the new build at the next navigation after a new worker took over", async () => {
    const { NewBuildOnNavigation } = await import("./newBuildOnNavigation");
    const reload = vi.fn(() => Promise.resolve(true));
    const navigate = mount(reload, NewBuildOnNavigation);
    navigate("/calendar");
    expect(reload).not.toHaveBeenCalled();

    const { env, workers } = environment();
    shell.registerOfflineShell(env);
    workers.takeOver("/sw.js#first");
    workers.takeOver("/sw.js#second");
    expect(reload).not.toHaveBeenCalled();
    navigate("/notes");
    expect(reload).toHaveBeenCalledTimes(1);
  });
});
