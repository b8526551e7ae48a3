// The boot-recovery guard lives in assets/boot-recover.js (a classic script armed before the
// interface loads); these tests drive its logic with a fake environment.

import { readFileSync } from "node:fs";
import { resolve } from "node:path";

interface Env {
  storage: Storage;
  now(): number;
  booted(): boolean;
  rootHasContent(): boolean;
  clearCaches(): Promise<void> | void;
  reload(): void;
  replace(address: string): void;
  location: { pathname: string; search: string; hash: string };
}

interface GuardApi {
  BOOT_TIMEOUT_MS: number;
  RELOAD_GUARD_MS: number;
  MAX_ATTEMPTS: number;
  attemptRecovery(env: Env): string;
  freshAddress(location: Env["location"], now: number): string;
  isScriptAddress(address: string): boolean;
}

// Tests run from client/.
const source = readFileSync(resolve(process.cwd(), "../assets/boot-recover.js"), "utf8");

function loadGuard(): GuardApi {
  // Runs as a plain script: no current script element, so it does not arm itself.
  new Function(source)();
  return (window as unknown as { __tuvoBootRecovery: GuardApi }).__tuvoBootRecovery;
}

function fakeEnv(options: Partial<Env> = {}) {
  const actions: string[] = [];
  let clock = 1_000_000;
  const env: Env = {
    storage: sessionStorage,
    now: () => clock,
    booted: () => false,
    rootHasContent: () => false,
    clearCaches: () => void actions.push("clear"),
    reload: () => void actions.push("reload"),
    replace: (address) => void actions.push(`replace ${address}`),
    location: { pathname: "/lists/a", search: "?view=board", hash: "#top" },
    ...options,
  };
  return { env, actions, advance: (ms: number) => (clock += ms) };
}

const guard = loadGuard();

beforeEach(() => sessionStorage.clear());

describe("boot-recovery guard", () => {
  test("constants", () => {
    expect([guard.BOOT_TIMEOUT_MS, guard.RELOAD_GUARD_MS, guard.MAX_ATTEMPTS]).toEqual([
      15000, 5000, 3,
    ]);
  });

  test("three failed boots: one reload, two cache-busted reloads, then nothing", () => {
    const { env, actions, advance } = fakeEnv();
    const outcomes: string[] = [];
    for (let i = 0; i < 5; i++) {
      outcomes.push(guard.attemptRecovery(env));
      advance(6000);
    }
    expect(outcomes).toEqual(["reload", "fresh", "fresh", "guarded", "guarded"]);
    expect(actions).toEqual([
      "clear",
      "reload",
      "clear",
      "replace /lists/a?view=board&__fresh=1006000#top",
      "clear",
      "replace /lists/a?view=board&__fresh=1012000#top",
    ]);
    expect(sessionStorage.getItem("boot-recover-n")).toBe("3");
  });

  test("at most one attempt per 5 s", () => {
    const { env, advance } = fakeEnv();
    expect(guard.attemptRecovery(env)).toBe("reload");
    advance(4999);
    expect(guard.attemptRecovery(env)).toBe("guarded");
    advance(1);
    expect(guard.attemptRecovery(env)).toBe("fresh");
  });

  test("a successful boot (counters removed) starts the count again", () => {
    const { env, advance } = fakeEnv();
    guard.attemptRecovery(env);
    advance(6000);
    guard.attemptRecovery(env);
    sessionStorage.removeItem("boot-recover-at");
    sessionStorage.removeItem("boot-recover-n");
    advance(6000);
    expect(guard.attemptRecovery(env)).toBe("reload");
  });

  test.each([
    ["the booted flag is set", { booted: () => true }],
    ["the root already has content", { rootHasContent: () => true }],
  ])("does nothing when %s", (_name, options) => {
    const { env, actions } = fakeEnv(options);
    expect(guard.attemptRecovery(env)).toBe("booted");
    expect(actions).toEqual([]);
    expect(sessionStorage.getItem("boot-recover-n")).toBeNull();
  });

  test("unreadable counters count as 0", () => {
    sessionStorage.setItem("boot-recover-n", "many");
    sessionStorage.setItem("boot-recover-at", "soon");
    const { env } = fakeEnv();
    expect(guard.attemptRecovery(env)).toBe("reload");
  });

  test("waits for the caches to be cleared before reloading", async () => {
    let release: () => void = () => {};
    const { env, actions } = fakeEnv({
      clearCaches: () => new Promise<void>((resolve) => (release = resolve)),
    });
    guard.attemptRecovery(env);
    expect(actions).toEqual([]);
    release();
    await Promise.resolve();
    await Promise.resolve();
    expect(actions).toEqual(["reload"]);
  });

  test.each([
    [{ pathname: "/", search: "", hash: "" }, "/?__fresh=7"],
    [{ pathname: "/notes", search: "?a=1", hash: "#x" }, "/notes?a=1&__fresh=7#x"],
    [{ pathname: "/notes", search: "?__fresh=3&a=1", hash: "" }, "/notes?a=1&__fresh=7"],
  ])("fresh address of %j is %s", (location, expected) => {
    expect(guard.freshAddress(location, 7)).toBe(expected);
  });

  test.each([
    ["/assets/index-abc.js", true],
    ["/assets/view.mjs?v=2", true],
    ["/assets/index.css", false],
    ["https://accounts.example.com/client", false],
  ])("%s is a script address: %s", (address, expected) => {
    expect(guard.isScriptAddress(address)).toBe(expected);
  });
});
