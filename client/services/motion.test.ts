import {
  MOTION,
  morphViewTransition,
  motionDuration,
  onReducedMotionChange,
  prefersReducedMotion,
  scrollBehavior,
  waitForElement,
  withViewTransition,
} from "./motion";
import { REDUCED_MOTION, installFakeMedia, setMedia } from "./testing/fakeMedia";

function setTransitions(value: unknown): void {
  Object.defineProperty(document, "startViewTransition", {
    value,
    configurable: true,
    writable: true,
  });
}

function fakeTransitions() {
  const start = vi.fn((update: () => void | Promise<void>) => {
    const done = Promise.resolve().then(update);
    return { updateCallbackDone: done, ready: done, finished: done };
  });
  setTransitions(start);
  return start;
}

afterEach(() => {
  setTransitions(undefined);
  document.body.innerHTML = "";
});

describe("motion under reduced motion", () => {
  beforeEach(() => installFakeMedia({ [REDUCED_MOTION]: true }));

  it.each(Object.entries(MOTION))("motionDuration(%s) is 0", (_name, ms) => {
    expect(prefersReducedMotion()).toBe(true);
    expect(motionDuration(ms)).toBe(0);
  });

  it("scrolls instantly", () => {
    expect(scrollBehavior()).toBe("instant");
  });

  it("applies view-transition changes at once, without a transition", async () => {
    const start = fakeTransitions();
    const change = vi.fn();
    const done = withViewTransition(change);
    expect(change).toHaveBeenCalledTimes(1);
    await done;
    const morph = vi.fn();
    await morphViewTransition(document.createElement("div"), "title", morph);
    expect(morph).toHaveBeenCalledTimes(1);
    expect(start).not.toHaveBeenCalled();
  });
});

describe("motion with full motion", () => {
  beforeEach(() => installFakeMedia({ [REDUCED_MOTION]: false }));

  it("keeps durations and smooth scrolling", () => {
    expect(MOTION).toEqual({ fast: 120, base: 160, slow: 300 });
    expect(motionDuration(MOTION.base)).toBe(160);
    expect(scrollBehavior()).toBe("smooth");
  });

  it("reports preference changes to subscribers until they leave", () => {
    const seen: boolean[] = [];
    const off = onReducedMotionChange((reduced) => seen.push(reduced));
    setMedia(REDUCED_MOTION, true);
    off();
    setMedia(REDUCED_MOTION, false);
    expect(seen).toEqual([true]);
  });

  it("applies the change at once where transitions are unsupported", async () => {
    const change = vi.fn();
    const done = withViewTransition(change);
    expect(change).toHaveBeenCalledTimes(1);
    await expect(done).resolves.toBeUndefined();
  });

  it("runs the change inside a transition where supported", async () => {
    const start = fakeTransitions();
    const change = vi.fn();
    const done = withViewTransition(change);
    expect(start).toHaveBeenCalledTimes(1);
    await done;
    expect(change).toHaveBeenCalledTimes(1);
  });

  it("morphs the source into the element marked as its counterpart", async () => {
    fakeTransitions();
    const source = document.createElement("span");
    document.body.append(source);
    let nameDuringUpdate = "unset";
    const names: string[] = [];
    await morphViewTransition(
      source,
      "task-1",
      () => {
        nameDuringUpdate = source.style.viewTransitionName;
        const target = document.createElement("h2");
        target.setAttribute("data-morph", "task-1");
        document.body.append(target);
      },
      async () => {
        names.push(source.style.viewTransitionName);
      },
    );
    const target = document.querySelector<HTMLElement>("[data-morph='task-1']")!;
    expect(nameDuringUpdate).toBe("");
    expect(names).toEqual([""]);
    expect(target.style.viewTransitionName).toBe("morph-task-1");
  });
});

describe("waitForElement", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("checks on a timer and finds an element that appears later", async () => {
    const found = waitForElement("#late", 240, 16);
    setTimeout(() => {
      const el = document.createElement("div");
      el.id = "late";
      document.body.append(el);
    }, 50);
    await vi.advanceTimersByTimeAsync(64);
    await expect(found).resolves.toBeInstanceOf(HTMLDivElement);
  });

  it("gives up with null after the timeout", async () => {
    const found = waitForElement("#never", 240, 16);
    await vi.advanceTimersByTimeAsync(260);
    await expect(found).resolves.toBeNull();
  });
});
