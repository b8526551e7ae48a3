import { act, render } from "@testing-library/react";
import { DARK_SCHEME, installFakeMedia, setMedia } from "../testing/fakeMedia";
import { SETTINGS_KEY } from "./appSettings";

vi.mock("../../protocol/request", () => ({ request: vi.fn(() => Promise.resolve({})) }));

type Store = typeof import("./settingsStore");

/** A fresh store, loaded as at interface start with `stored` in the per-device store. */
async function load(stored?: unknown): Promise<Store> {
  vi.resetModules();
  localStorage.clear();
  if (stored !== undefined) {
    localStorage.setItem(
      SETTINGS_KEY,
      typeof stored === "string" ? stored : JSON.stringify(stored),
    );
  }
  return import("./settingsStore");
}

const html = document.documentElement;
const storedRecord = () => JSON.parse(localStorage.getItem(SETTINGS_KEY) ?? "null");

beforeEach(() => installFakeMedia({ [DARK_SCHEME]: false }));
afterEach(() => vi.restoreAllMocks());

describe("loading", () => {
  it("applies theme, accent, true black and density as soon as it loads", async () => {
    await load({ theme: "dark", accent: "emerald", oledDark: true, compactView: true });
    expect(html.dataset).toMatchObject({
      theme: "dark",
      accent: "emerald",
      oled: "true",
      density: "compact",
    });
  });

  it("loads a record with compactView true and no density as compact", async () => {
    const store = await load({ compactView: true });
    expect(store.getSetting("density")).toBe("compact");
  });

  it("survives an unreadable per-device store with the defaults", async () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    const store = await load();
    expect(store.getSetting("theme")).toBe("system");
  });
});

describe("setSetting", () => {
  it("replaces one key, keeps the identity of the others, stores and notifies", async () => {
    const store = await load({ hiddenFeatures: ["/goals"], mystery: { keep: true } });
    const before = store.getSettings();
    const listener = vi.fn();
    store.subscribeSettings(listener);
    store.setSetting("showTimeEstimate", false);
    const after = store.getSettings();
    expect(after).not.toBe(before);
    expect(after.hiddenFeatures).toBe(before.hiddenFeatures);
    expect(after.showTimeEstimate).toBe(false);
    expect(listener).toHaveBeenCalledTimes(1);
    expect(storedRecord()).toMatchObject({ showTimeEstimate: false, mystery: { keep: true } });
  });

  it.each([
    ["density", "compact", { density: "compact", compactView: true }],
    ["density", "comfortable", { density: "comfortable", compactView: false }],
    ["compactView", true, { density: "compact", compactView: true }],
    ["compactView", false, { density: "comfortable", compactView: false }],
  ] as const)("keeps the pair in step when %s is set to %s", async (key, value, expected) => {
    const store = await load();
    store.setSetting(key, value as never);
    expect(store.getSettings()).toMatchObject(expected);
    expect(html.dataset.density).toBe(expected.density);
  });

  it("applies visual settings to the window at once", async () => {
    const store = await load();
    store.setSetting("theme", "dark");
    store.setSetting("accent", "amber");
    store.setSetting("oledDark", true);
    expect(html.dataset).toMatchObject({ theme: "dark", accent: "amber", oled: "true" });
  });

  it("keeps the value for this run when the per-device store refuses it", async () => {
    const store = await load();
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(() => store.setSetting("soundEnabled", false)).not.toThrow();
    expect(store.getSetting("soundEnabled")).toBe(false);
  });

  it("with theme system, an OS switch to dark changes the window without a setting change", async () => {
    const store = await load({ theme: "system" });
    const listener = vi.fn();
    store.subscribeSettings(listener);
    setMedia(DARK_SCHEME, true);
    expect(html.dataset.theme).toBe("dark");
    expect(listener).not.toHaveBeenCalled();
    expect(store.getSetting("theme")).toBe("system");
  });
});

describe("another window", () => {
  it("reloads, applies and notifies when it writes the record", async () => {
    const store = await load({ theme: "light" });
    const listener = vi.fn();
    store.subscribeSettings(listener);
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ theme: "dark", accent: "rose" }));
    window.dispatchEvent(new StorageEvent("storage", { key: SETTINGS_KEY }));
    expect(store.getSettings()).toMatchObject({ theme: "dark", accent: "rose" });
    expect(html.dataset).toMatchObject({ theme: "dark", accent: "rose" });
    expect(listener).toHaveBeenCalled();
  });

  it("ignores changes to other keys", async () => {
    const store = await load();
    const listener = vi.fn();
    store.subscribeSettings(listener);
    window.dispatchEvent(new StorageEvent("storage", { key: "tasklist:last-location" }));
    expect(listener).not.toHaveBeenCalled();
  });
});

describe("hooks", () => {
  it("useSetting re-renders only when its own key changes", async () => {
    const store = await load();
    let renders = 0;
    function Sound() {
      renders++;
      return <span>{String(store.useSetting("soundEnabled"))}</span>;
    }
    const { container } = render(<Sound />);
    expect(renders).toBe(1);
    act(() => store.setSetting("theme", "dark"));
    act(() => store.setSetting("hiddenFeatures", ["/goals"]));
    expect(renders).toBe(1);
    act(() => store.setSetting("soundEnabled", false));
    expect(renders).toBe(2);
    expect(container.textContent).toBe("false");
  });

  it("useSettings gives the whole record and follows every change", async () => {
    const store = await load();
    function Whole() {
      const s = store.useSettings();
      return <span>{`${s.theme}/${s.accent}`}</span>;
    }
    const { container } = render(<Whole />);
    act(() => store.setSetting("accent", "blue"));
    expect(container.textContent).toBe("system/blue");
  });
});
