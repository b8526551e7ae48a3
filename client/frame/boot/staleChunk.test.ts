import { CHUNK_RELOAD_KEY, isChunkLoadError, reloadForStaleChunk } from "./staleChunk";

describe("isChunkLoadError", () => {
  const named = (name: string, message: string) => Object.assign(new Error(message), { name });
  test.each([
    [new TypeError("Failed to fetch dynamically imported module: /assets/x.js"), true],
    [new TypeError("error loading dynamically imported module"), true],
    [new TypeError("Importing a module script failed."), true],
    [named("ChunkLoadError", "Loading chunk 3 failed"), true],
    [new Error("Unable to preload CSS for /assets/a.css"), true],
    [new Error("unable to load module /assets/b.js"), true],
    ["FAILED TO FETCH DYNAMICALLY IMPORTED MODULE", true],
    [new Error("Unable to save CSS"), false],
    [new Error("Cannot read properties of undefined"), false],
    [null, false],
    [42, false],
  ])("%s → %s", (error, expected) => {
    expect(isChunkLoadError(error)).toBe(expected);
  });
});

describe("reloadForStaleChunk", () => {
  beforeEach(() => sessionStorage.clear());

  test("reloads at most once per 10 s", () => {
    let now = 50_000;
    const reloads: number[] = [];
    const env = { now: () => now, reload: () => void reloads.push(now) };
    expect(reloadForStaleChunk(env)).toBe(true);
    now += 9_999;
    expect(reloadForStaleChunk(env)).toBe(false);
    now += 1;
    expect(reloadForStaleChunk(env)).toBe(true);
    expect(reloads).toEqual([50_000, 60_000]);
  });

  test("an unreadable stored time counts as 0", () => {
    sessionStorage.setItem(CHUNK_RELOAD_KEY, "garbage");
    const env = { now: () => 1_000, reload: () => {} };
    expect(reloadForStaleChunk(env)).toBe(true);
    expect(sessionStorage.getItem(CHUNK_RELOAD_KEY)).toBe("1000");
  });
});
