import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

type Connectivity = typeof import("./connectivity");

let online = true;
let c: Connectivity;

function fire(type: "online" | "offline"): void {
  online = type === "online";
  window.dispatchEvent(new Event(type));
}

beforeEach(async () => {
  online = true;
  vi.spyOn(window.navigator, "onLine", "get").mockImplementation(() => online);
  vi.resetModules();
  c = await import("./connectivity");
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("isOnline", () => {
  it.each([
    [true, true],
    [false, false],
  ])("reads the platform flag %s", (flag, expected) => {
    online = flag;
    expect(c.isOnline()).toBe(expected);
  });

  it("answers true where the platform has no flag", () => {
    vi.spyOn(window.navigator, "onLine", "get").mockReturnValue(undefined as unknown as boolean);
    expect(c.isOnline()).toBe(true);
  });
});

describe("change listeners", () => {
  it.each<[string, ("online" | "offline")[], boolean[], number]>([
    ["two offline events notify once", ["offline", "offline"], [false], 0],
    ["offline then online notifies twice", ["offline", "online"], [false, true], 1],
    ["online while online notifies nobody", ["online"], [], 0],
    [
      "flapping notifies every change",
      ["offline", "online", "offline", "online"],
      [false, true, false, true],
      2,
    ],
    [
      "repeated online after offline reconnects once",
      ["offline", "online", "online"],
      [false, true],
      1,
    ],
  ])("%s", (_name, events, changes, reconnects) => {
    const seen: boolean[] = [];
    const reconnect = vi.fn();
    c.onConnectivityChange((state) => seen.push(state));
    c.onReconnect(reconnect);
    events.forEach(fire);
    expect(seen).toEqual(changes);
    expect(reconnect).toHaveBeenCalledTimes(reconnects);
  });

  it("calls every reconnect listener once per return, in subscription order", () => {
    const order: string[] = [];
    c.onReconnect(() => order.push("outbox"));
    c.onConnectivityChange((state) => order.push(`pill:${state}`));
    c.onReconnect(() => order.push("live"));
    fire("offline");
    fire("online");
    expect(order).toEqual(["pill:false", "outbox", "pill:true", "live"]);
  });

  it("stops calling a listener once unsubscribed", () => {
    const kept = vi.fn();
    const dropped = vi.fn();
    c.onConnectivityChange(kept);
    const off = c.onReconnect(dropped);
    fire("offline");
    off();
    off();
    fire("online");
    expect(kept).toHaveBeenCalledTimes(2);
    expect(dropped).not.toHaveBeenCalled();
  });

  it("keeps notifying after a listener throws", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const after = vi.fn();
    const off = c.onConnectivityChange(() => {
      throw new Error("boom");
    });
    c.onConnectivityChange(after);
    fire("offline");
    off();
    expect(after).toHaveBeenCalledWith(false);
    expect(error).toHaveBeenCalled();
  });

  it("starts from the flag's value at the first subscription", () => {
    online = false; // went offline before anyone listened
    const seen: boolean[] = [];
    c.onConnectivityChange((state) => seen.push(state));
    fire("offline");
    fire("online");
    expect(seen).toEqual([true]);
  });
});

describe("useOnline", () => {
  it("follows the connectivity signal", () => {
    const { result } = renderHook(() => c.useOnline());
    expect(result.current).toBe(true);
    act(() => fire("offline"));
    expect(result.current).toBe(false);
    act(() => fire("online"));
    expect(result.current).toBe(true);
  });
});
