import { afterEach, describe, expect, it, vi } from "vitest";
import { newId } from "./ids";

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("newId", () => {
  it.each<[string, Partial<Crypto> | undefined]>([
    ["randomUUID", globalThis.crypto],
    [
      "getRandomValues alone (an insecure context)",
      { getRandomValues: globalThis.crypto.getRandomValues.bind(globalThis.crypto) },
    ],
  ])("is a v4 UUID from %s", (_name, source) => {
    vi.stubGlobal("crypto", source);
    const ids = new Set(Array.from({ length: 200 }, newId));
    expect(ids.size).toBe(200);
    for (const id of ids) expect(id).toMatch(UUID_V4);
  });

  it.each<[string, number, number, string]>([
    [
      "typical values",
      1_750_000_000_000,
      0.5,
      `id-${(1_750_000_000_000).toString(36)}-${(5e11).toString(36)}`,
    ],
    ["the smallest random", 0, 0, "id-0-0"],
    [
      "the largest random",
      35,
      0.999999999999,
      `id-z-${Math.floor(0.999999999999 * 1e12).toString(36)}`,
    ],
  ])("falls back to id-<ms base 36>-<random base 36> (%s)", (_name, now, random, expected) => {
    vi.stubGlobal("crypto", undefined);
    vi.spyOn(Date, "now").mockReturnValue(now);
    vi.spyOn(Math, "random").mockReturnValue(random);
    expect(newId()).toBe(expected);
  });
});
