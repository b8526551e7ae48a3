import { SETTINGS_KEY } from "./appSettings";

const request = vi.fn<(method: string, path: string, body?: unknown) => Promise<unknown>>();
vi.mock("../../protocol/request", () => ({
  request: (method: string, path: string, body?: unknown) => request(method, path, body),
}));

type Prefs = typeof import("./serverPrefs");
type Store = typeof import("./settingsStore");

/** Fresh modules, as at interface start, with `local` as the stored settings record. */
async function start(local?: object): Promise<{ prefs: Prefs; store: Store }> {
  vi.resetModules();
  localStorage.clear();
  if (local) localStorage.setItem(SETTINGS_KEY, JSON.stringify(local));
  const store = await import("./settingsStore");
  const prefs = await import("./serverPrefs");
  return { prefs, store };
}

function serviceHas(map: Record<string, unknown>) {
  request.mockImplementation(async (method) => (method === "GET" ? map : map));
}

const puts = () => request.mock.calls.filter(([method]) => method === "PUT");

beforeEach(() => {
  vi.useFakeTimers();
  request.mockReset();
  serviceHas({});
});
afterEach(() => vi.useRealTimers());

describe("write-through", () => {
  it("sends one PUT 400 ms after the last of several quick changes, with the final record", async () => {
    const { prefs, store } = await start();
    await prefs.hydrateServerPrefs();
    request.mockClear();
    for (let i = 0; i < 5; i++) {
      store.setSetting("soundEnabled", i % 2 === 0);
      vi.advanceTimersByTime(90);
    }
    // 90 ms after the last change: nothing sent yet.
    expect(puts()).toHaveLength(0);
    vi.advanceTimersByTime(309);
    expect(puts()).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(puts()).toHaveLength(1);
    const [, path, body] = puts()[0];
    expect(path).toBe("/preferences/tasklist%3Asettings");
    expect(body).toEqual({ value: store.getSettings() });
    expect((body as { value: { soundEnabled: boolean } }).value.soundEnabled).toBe(true);
  });

  it.each([
    ["pagehide", () => window.dispatchEvent(new Event("pagehide"))],
    [
      "the window being hidden",
      () => {
        Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
        Object.defineProperty(document, "visibilityState", {
          value: "visible",
          configurable: true,
        });
      },
    ],
  ])("sends waiting writes at once on %s, and only once", async (_, hide) => {
    const { prefs } = await start();
    await prefs.hydrateServerPrefs();
    request.mockClear();
    prefs.pushServerPref("tl_due_reminders", { on: true });
    hide();
    expect(puts()).toHaveLength(1);
    expect(puts()[0][2]).toEqual({ value: { on: true } });
    vi.advanceTimersByTime(1000);
    expect(puts()).toHaveLength(1);
  });

  it("flushing answers once the writes sent now and those already on their way are answered", async () => {
    const { prefs } = await start();
    await prefs.hydrateServerPrefs();
    const answers: Array<() => void> = [];
    request.mockImplementation(
      (method) =>
        new Promise((resolve) => {
          if (method === "PUT") answers.push(() => resolve({}));
          else resolve({});
        }),
    );
    prefs.pushServerPref("tl_a", 1);
    vi.advanceTimersByTime(400); // on its way
    prefs.pushServerPref("tl_b", 2); // still waiting for its timer
    let flushed = false;
    const flushing = prefs.flushServerPrefs().then(() => (flushed = true));
    expect(puts()).toHaveLength(2);
    answers[1]();
    await vi.advanceTimersByTimeAsync(0);
    expect(flushed).toBe(false);
    answers[0]();
    await flushing;
    expect(flushed).toBe(true);
  });

  it("debounces each key on its own timer", async () => {
    const { prefs } = await start();
    await prefs.hydrateServerPrefs();
    request.mockClear();
    prefs.pushServerPref("tl_due_reminders", { on: true });
    vi.advanceTimersByTime(300);
    prefs.pushServerPref("tasklist:folder-collapsed", ["a"]);
    vi.advanceTimersByTime(100);
    expect(puts().map(([, path]) => path)).toEqual(["/preferences/tl_due_reminders"]);
    vi.advanceTimersByTime(300);
    expect(puts().map(([, path, body]) => [path, body])).toEqual([
      ["/preferences/tl_due_reminders", { value: { on: true } }],
      ["/preferences/tasklist%3Afolder-collapsed", { value: ["a"] }],
    ]);
  });

  it("stores a change made before sign-in locally but never sends it", async () => {
    const { store } = await start();
    store.setSetting("accent", "teal");
    vi.advanceTimersByTime(5000);
    expect(request).not.toHaveBeenCalled();
    expect(JSON.parse(localStorage.getItem(SETTINGS_KEY)!).accent).toBe("teal");
  });

  it("ignores a failed write silently", async () => {
    const { prefs, store } = await start();
    await prefs.hydrateServerPrefs();
    request.mockRejectedValue(new Error("offline"));
    store.setSetting("theme", "dark");
    await vi.advanceTimersByTimeAsync(400);
    expect(puts()).toHaveLength(1);
    expect(store.getSetting("theme")).toBe("dark");
  });

  it("sends changes made while the fetch is still running", async () => {
    const { prefs, store } = await start();
    let answer!: (map: Record<string, unknown>) => void;
    request.mockImplementation((method) =>
      method === "GET" ? new Promise((resolve) => (answer = resolve)) : Promise.resolve({}),
    );
    const hydration = prefs.hydrateServerPrefs();
    store.setSetting("focusTried", true);
    vi.advanceTimersByTime(400);
    expect(puts()).toHaveLength(1);
    answer({});
    await hydration;
  });
});

describe("hydration", () => {
  it("lets the service value win without sending anything back", async () => {
    const { prefs, store } = await start({ theme: "light", accent: "rose", soundEnabled: false });
    serviceHas({ [SETTINGS_KEY]: { theme: "dark", accent: "blue" } });
    await prefs.hydrateServerPrefs();
    expect(store.getSettings()).toMatchObject({
      theme: "dark",
      accent: "blue",
      soundEnabled: false,
    });
    expect(document.documentElement.dataset).toMatchObject({ theme: "dark", accent: "blue" });
    expect(JSON.parse(localStorage.getItem(SETTINGS_KEY)!).theme).toBe("dark");
    vi.advanceTimersByTime(2000);
    expect(puts()).toHaveLength(0);
  });

  it("lets the service win for keys it has over a change made before sign-in", async () => {
    const { prefs, store } = await start();
    store.setSetting("accent", "teal");
    store.setSetting("density", "compact");
    serviceHas({ [SETTINGS_KEY]: { accent: "violet" } });
    await prefs.hydrateServerPrefs();
    expect(store.getSettings()).toMatchObject({ accent: "violet", density: "compact" });
  });

  it("applies the legacy compactView rule to the service value", async () => {
    const { prefs, store } = await start({ density: "comfortable" });
    serviceHas({ [SETTINGS_KEY]: { compactView: true } });
    await prefs.hydrateServerPrefs();
    expect(store.getSettings()).toMatchObject({ density: "compact", compactView: true });
  });

  it("keeps local values for a malformed service value", async () => {
    const { prefs, store } = await start({ theme: "light" });
    serviceHas({ [SETTINGS_KEY]: "not a record" });
    await prefs.hydrateServerPrefs();
    expect(store.getSetting("theme")).toBe("light");
    expect(prefs.arePrefsHydrated()).toBe(true);
  });

  it("is silent when the fetch fails: local values stay and hydrated is still signalled", async () => {
    const { prefs, store } = await start({ theme: "light" });
    request.mockRejectedValue(Object.assign(new Error("Network request failed"), { status: 0 }));
    const waiter = vi.fn();
    prefs.onPrefsHydrated(waiter);
    await expect(prefs.hydrateServerPrefs()).resolves.toBeUndefined();
    expect(store.getSetting("theme")).toBe("light");
    expect(prefs.arePrefsHydrated()).toBe(true);
    expect(waiter).toHaveBeenCalledTimes(1);
  });

  it("hydrates a store registered late, and survives a failing store", async () => {
    const { prefs } = await start();
    serviceHas({
      tl_due_reminders: { leadMinutes: 10 },
      calendarColorScheme: "list",
      tl_whats_new_seen: null,
    });
    await prefs.hydrateServerPrefs();
    const late = vi.fn();
    prefs.registerServerPref("tl_due_reminders", late);
    expect(late).toHaveBeenCalledWith({ leadMinutes: 10 });
    expect(() =>
      prefs.registerServerPref("calendarColorScheme", () => {
        throw new Error("bad value");
      }),
    ).not.toThrow();
    const nullValue = vi.fn();
    prefs.registerServerPref("tl_whats_new_seen", nullValue);
    expect(nullValue).not.toHaveBeenCalled();
  });

  it("calls every waiter once, even when one fails, then forgets them", async () => {
    const { prefs } = await start();
    const calls: string[] = [];
    prefs.onPrefsHydrated(() => {
      calls.push("a");
      throw new Error("waiter failed");
    });
    prefs.onPrefsHydrated(() => calls.push("b"));
    const off = prefs.onPrefsHydrated(() => calls.push("removed"));
    off();
    await prefs.hydrateServerPrefs();
    await prefs.hydrateServerPrefs();
    expect(calls).toEqual(["a", "b"]);
    const late = vi.fn();
    prefs.onPrefsHydrated(late);
    expect(late).toHaveBeenCalledTimes(1);
    expect(request.mock.calls.filter(([m]) => m === "GET")).toHaveLength(1);
  });
});

describe("sign-out", () => {
  it("never sends a pending debounced write", async () => {
    const { prefs, store } = await start();
    await prefs.hydrateServerPrefs();
    store.setSetting("theme", "dark");
    vi.advanceTimersByTime(200);
    prefs.resetServerPrefs();
    vi.advanceTimersByTime(1000);
    expect(puts()).toHaveLength(0);
    store.setSetting("theme", "light");
    vi.advanceTimersByTime(1000);
    expect(puts()).toHaveLength(0);
    expect(prefs.arePrefsHydrated()).toBe(false);
  });

  it("drops an answer that arrives after sign-out, so the next account inherits nothing", async () => {
    const { prefs, store } = await start({ theme: "light" });
    let answer!: (map: Record<string, unknown>) => void;
    request.mockImplementation((method) =>
      method === "GET" ? new Promise((resolve) => (answer = resolve)) : Promise.resolve({}),
    );
    const waiter = vi.fn();
    prefs.onPrefsHydrated(waiter);
    const hydration = prefs.hydrateServerPrefs();
    prefs.resetServerPrefs();
    answer({ [SETTINGS_KEY]: { theme: "dark" } });
    await hydration;
    expect(store.getSetting("theme")).toBe("light");
    expect(prefs.arePrefsHydrated()).toBe(false);
    expect(waiter).not.toHaveBeenCalled();
    // A store registered now gets nothing from the previous account.
    const late = vi.fn();
    prefs.registerServerPref(SETTINGS_KEY, late);
    expect(late).not.toHaveBeenCalled();
  });

  it("hydrates again at the next sign-in", async () => {
    const { prefs } = await start();
    await prefs.hydrateServerPrefs();
    prefs.resetServerPrefs();
    await prefs.hydrateServerPrefs();
    expect(request.mock.calls.filter(([m]) => m === "GET")).toHaveLength(2);
    expect(prefs.arePrefsHydrated()).toBe(true);
  });
});

describe("asked for at start", () => {
  const gets = () => request.mock.calls.filter(([method]) => method === "GET");

  it("uses the answer asked for at start instead of asking again", async () => {
    const { prefs, store } = await start({ theme: "light" });
    serviceHas({ [SETTINGS_KEY]: { theme: "dark" } });
    prefs.prefetchServerPrefs();
    await prefs.hydrateServerPrefs();
    expect(gets()).toHaveLength(1);
    expect(store.getSetting("theme")).toBe("dark");
  });

  it("asks again when the early read failed (signed out at start, signed in since)", async () => {
    const { prefs, store } = await start({ theme: "light" });
    request.mockImplementationOnce(() => Promise.reject(new Error("401")));
    prefs.prefetchServerPrefs();
    serviceHas({ [SETTINGS_KEY]: { theme: "dark" } });
    await prefs.hydrateServerPrefs();
    expect(gets()).toHaveLength(2);
    expect(store.getSetting("theme")).toBe("dark");
  });

  it("discards an early answer once the user signed out", async () => {
    const { prefs, store } = await start({ theme: "light" });
    serviceHas({ [SETTINGS_KEY]: { theme: "dark" } });
    prefs.prefetchServerPrefs();
    prefs.resetServerPrefs();
    serviceHas({ [SETTINGS_KEY]: { theme: "light" } });
    await prefs.hydrateServerPrefs();
    expect(gets()).toHaveLength(2);
    expect(store.getSetting("theme")).toBe("light");
  });
});
