import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeFetch } from "../../protocol/testing/fakeHost";
import { PREFETCH_STALE, prefetchList, prefetchTask } from "./hoverPrefetch";
import { qk } from "./keys";
import {
  EDITOR_MODULE,
  loadLazyModule,
  registerLazyModule,
  resetLazyModules,
  type LazyModuleName,
} from "./lazyModules";
import { prewarmChrome, prewarmLikelyRoutes, resetPrewarm } from "./prewarm";
import {
  ROUTE_USAGE_KEY,
  parseRouteUsage,
  pathToViewKey,
  pickLikelyNext,
  recordRouteVisit,
  resetRouteUsage,
} from "./routeUsage";

const idle = vi.hoisted(() => ({ queued: [] as { run: () => void; priority: number }[] }));
vi.mock("../ports/services", () => ({
  IdlePriority: { ROUTE_FIRST: 10, CHROME: 35, ROUTE_REST: 60 },
  runWhenIdle: (run: () => void, priority: number) => {
    const task = { run, priority };
    idle.queued.push(task);
    return () => (idle.queued = idle.queued.filter((t) => t !== task));
  },
  toastError: () => 0,
}));
vi.mock("../ports/settings", () => ({
  readStoredText: (key: string) => localStorage.getItem(key),
  writeStoredJson: (key: string, value: unknown) => {
    localStorage.setItem(key, JSON.stringify(value));
    return true;
  },
}));

beforeEach(() => {
  localStorage.clear();
  idle.queued = [];
  resetRouteUsage();
  resetPrewarm();
  resetLazyModules();
});
afterEach(() => vi.unstubAllGlobals());

describe("route usage", () => {
  it.each([
    ["/", "dashboard"],
    ["/dashboard", "dashboard"],
    ["/calendar?view=week", "calendar"],
    ["/notes", "notes"],
    ["/goals", "goals"],
    ["/focus", "focus"],
    ["/organize", "organize"],
    ["/time", "time"],
    ["/lists/abc", "list"],
    ["/filter/today", "filter"],
    ["/settings", null],
    ["/listsx", null],
  ])("%s shows %s", (path, view) => {
    expect(pathToViewKey(path)).toBe(view);
  });

  it.each([
    { text: null, usage: {} },
    { text: "not json", usage: {} },
    { text: "[1,2]", usage: {} },
    {
      text: JSON.stringify({ board: { count: 2 }, notes: { count: 0, last: 5 }, x: { count: 3 } }),
      usage: { board: { count: 2, last: 0 } },
    },
    { text: JSON.stringify({ list: { count: "3", last: 1 } }), usage: {} },
  ])("reads $text leniently", ({ text, usage }) => {
    expect(parseRouteUsage(text)).toEqual(usage);
  });

  it("counts visits to views and ignores other paths", () => {
    recordRouteVisit("/lists/a", 100);
    recordRouteVisit("/lists/b", 200);
    recordRouteVisit("/settings", 300);
    expect(JSON.parse(localStorage.getItem(ROUTE_USAGE_KEY)!)).toEqual({
      list: { count: 2, last: 200 },
    });
  });

  it.each([
    { path: "/lists/a", history: {}, picked: ["board", "gantt", "calendar", "notes"] },
    { path: "/", history: {}, picked: ["list", "board", "calendar", "notes"] },
    { path: "/settings", history: {}, picked: ["list", "board", "calendar", "notes"] },
    {
      path: "/lists/a",
      history: {
        time: { count: 5, last: 1 },
        goals: { count: 5, last: 9 },
        list: { count: 9, last: 9 },
      },
      picked: ["goals", "time", "board", "gantt"],
    },
  ])("from $path picks $picked", ({ path, history, picked }) => {
    expect(pickLikelyNext(path, 4, history)).toEqual(picked);
  });
});

describe("prewarming", () => {
  function registerAll(names: LazyModuleName[]) {
    const loaded: string[] = [];
    for (const name of names) registerLazyModule(name, async () => void loaded.push(name));
    return loaded;
  }

  it("queues the first likely view at ROUTE_FIRST and the rest at ROUTE_REST, once per run", async () => {
    const loaded = registerAll(["board", "gantt", "calendar"]);
    prewarmLikelyRoutes("/lists/x");
    expect(idle.queued.map((t) => t.priority)).toEqual([10, 60, 60, 60]);
    for (const task of idle.queued) task.run();
    await Promise.resolve();
    expect(loaded).toEqual(["board", "gantt", "calendar"]);

    prewarmLikelyRoutes("/notes");
    expect(idle.queued).toHaveLength(4);
  });

  it("cancelling removes what has not run", () => {
    const cancel = prewarmLikelyRoutes("/");
    cancel();
    expect(idle.queued).toHaveLength(0);
  });

  it("queues the assistant bubble once at CHROME", () => {
    prewarmChrome();
    prewarmChrome();
    expect(idle.queued.map((t) => t.priority)).toEqual([35]);
  });

  it("memoises loads, forgets failures and has nothing for unregistered modules", async () => {
    let attempts = 0;
    registerLazyModule("notes", async () => {
      attempts++;
      if (attempts === 1) throw new Error("chunk failed");
      return "module";
    });
    await expect(loadLazyModule("notes")).rejects.toThrow("chunk failed");
    const second = loadLazyModule("notes");
    expect(loadLazyModule("notes")).toBe(second);
    await expect(second).resolves.toBe("module");
    expect(attempts).toBe(2);
    expect(loadLazyModule("goals")).toBeUndefined();
  });
});

describe("hover prefetch", () => {
  it("a list link loads the list module and its default tree for 30 s", async () => {
    const loaded = registerAll(["list"]);
    const calls = installFakeFetch(() => new Response("[]", { status: 200 }));
    const client = new QueryClient();
    prefetchList("l1", client);
    prefetchList("l1", client);
    await new Promise((r) => setTimeout(r, 0));
    expect(loaded).toEqual(["list"]);
    expect(calls.map((c) => c.url)).toEqual([
      "/api/tasks/tree?listId=l1&scope=list&includeCompleted=false&includeHidden=false",
    ]);
    const age =
      Date.now() - client.getQueryState(qk.taskTree("l1", "list", false, false))!.dataUpdatedAt;
    expect(age).toBeLessThan(PREFETCH_STALE);
  });

  it("a task row loads the editor and the subtree; placeholders are skipped", async () => {
    const loaded = registerAll([EDITOR_MODULE]);
    const calls = installFakeFetch(() => new Response("{}", { status: 200 }));
    const client = new QueryClient();
    prefetchTask("temp-1", client);
    prefetchTask("t1", client);
    await new Promise((r) => setTimeout(r, 0));
    expect(loaded).toEqual([EDITOR_MODULE]);
    expect(calls.map((c) => c.url)).toEqual(["/api/tasks/t1/subtree"]);
  });

  function registerAll(names: LazyModuleName[]) {
    const loaded: string[] = [];
    for (const name of names) registerLazyModule(name, async () => void loaded.push(name));
    return loaded;
  }
});
