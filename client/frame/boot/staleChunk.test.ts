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

  // Each page load is a new environment (the scratch store carries the time across).
  const pageLoad = (clock: { now: number }, reloads: number[]) => ({
    now: () => clock.now,
    reload: () => void reloads.push(clock.now),
  });

  test("reloads at most once per 10 s", async () => {
    const clock = { now: 50_000 };
    const reloads: number[] = [];
    expect(await reloadForStaleChunk(pageLoad(clock, reloads))).toBe(true);
    clock.now += 9_999;
    expect(await reloadForStaleChunk(pageLoad(clock, reloads))).toBe(false);
    clock.now += 1;
    expect(await reloadForStaleChunk(pageLoad(clock, reloads))).toBe(true);
    expect(reloads).toEqual([50_000, 60_000]);
  });

  test("a page with a reload on its way reloads once, however many failures it sees", async () => {
    const clock = { now: 80_000 };
    const reloads: number[] = [];
    const page = pageLoad(clock, reloads);
    // Two failures at once, while the server is still being asked, and one after.
    let answer: (up: boolean) => void = () => {};
    const slow = { ...page, reachable: () => new Promise<boolean>((done) => (answer = done)) };
    const first = reloadForStaleChunk(slow);
    const second = reloadForStaleChunk(slow);
    answer(true);
    expect(await Promise.all([first, second])).toEqual([true, true]);
    expect(await reloadForStaleChunk(slow)).toBe(true);
    expect(reloads).toEqual([80_000]);
  });

  test.each([
    ["the network is off", { online: () => false }],
    ["the document's server does not answer", { reachable: () => Promise.resolve(false) }],
  ])(
    "when %s, a failed module load does not reload and leaves the guard untouched",
    async (_, down) => {
      const reloads: number[] = [];
      const env = { now: () => 5_000, reload: () => void reloads.push(5_000), ...down };
      expect(await reloadForStaleChunk(env)).toBe(false);
      expect(reloads).toEqual([]);
      expect(sessionStorage.getItem(CHUNK_RELOAD_KEY)).toBeNull();
    },
  );

  test("a failure after the server came back reloads", async () => {
    const reloads: number[] = [];
    let up = false;
    const env = {
      now: () => 70_000,
      reload: () => void reloads.push(70_000),
      reachable: () => Promise.resolve(up),
    };
    expect(await reloadForStaleChunk(env)).toBe(false);
    up = true;
    expect(await reloadForStaleChunk(env)).toBe(true);
    expect(reloads).toEqual([70_000]);
  });

  test("an unreadable stored time counts as 0", async () => {
    sessionStorage.setItem(CHUNK_RELOAD_KEY, "garbage");
    const env = { now: () => 1_000, reload: () => {} };
    expect(await reloadForStaleChunk(env)).toBe(true);
    expect(sessionStorage.getItem(CHUNK_RELOAD_KEY)).toBe("1000");
  });
});
