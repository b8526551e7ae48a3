import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import { createElement } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ListNode } from "../../protocol";
import { installFakeFetch } from "../../protocol/testing/fakeHost";
import { qk } from "./keys";
import { Prefetcher } from "./prefetcher";
import { CONCURRENCY, runLimited, treeJobs } from "./warmUp";

vi.mock("../ports/settings", () => ({ useHiddenWorkspaceIds: () => ["w2", "w1"].slice() }));

function list(id: string, more: Partial<ListNode> = {}): ListNode {
  return { id, name: id, children: [], isFolder: false, defaultView: null, ...more } as ListNode;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

afterEach(() => vi.unstubAllGlobals());

describe("warm-up", () => {
  it("builds two tree jobs per live list, depth first, with each list's effective view", async () => {
    const lists = [
      list("folder", {
        isFolder: true,
        children: [list("a", { defaultView: { completed: true } as ListNode["defaultView"] })],
      }),
      list("b", { defaultView: { completed: true, hidden: true } as ListNode["defaultView"] }),
      list("old", { isArchived: true, children: [list("inside-old")] }),
    ];
    const client = new QueryClient();
    const fetched: (readonly unknown[])[] = [];
    vi.spyOn(client, "prefetchQuery").mockImplementation(async (options) => {
      fetched.push(options.queryKey);
    });
    const jobs = treeJobs(client, lists, { b: { hidden: false } as never });
    for (const job of jobs) await job();
    expect(fetched).toEqual([
      qk.taskTree("folder", "nested", false, false),
      qk.ganttTree("folder", "nested"),
      qk.taskTree("a", "list", true, false),
      qk.ganttTree("a", "list"),
      qk.taskTree("b", "list", false, false),
      qk.ganttTree("b", "list"),
    ]);
  });

  it("keeps at most four jobs in flight, in order, and ignores failures", async () => {
    let inFlight = 0;
    let most = 0;
    const started: number[] = [];
    const jobs = Array.from({ length: 11 }, (_, i) => async () => {
      started.push(i);
      inFlight++;
      most = Math.max(most, inFlight);
      await new Promise((r) => setTimeout(r, 1 + (i % 3)));
      inFlight--;
      if (i === 2) throw new Error("failed job");
    });
    await runLimited(jobs);
    expect(most).toBe(CONCURRENCY);
    expect(started).toEqual([...Array(11).keys()]);
  });

  it("mounted, it loads lists, prefetches the basics and then every list's trees", async () => {
    const calls = installFakeFetch(({ url }) => {
      const body =
        url === "/api/lists/tree"
          ? [list("l1")]
          : url.startsWith("/api/lists/view-states")
            ? {}
            : [];
      return new Response(JSON.stringify(body), { status: 200 });
    });
    const client = new QueryClient({
      defaultOptions: { queries: { retry: false, staleTime: 300_000 } },
    });
    client.setQueryData(qk.labels(), ["fresh"]);
    render(createElement(QueryClientProvider, { client }, createElement(Prefetcher)));
    for (let i = 0; i < 10; i++) await settle();
    const urls = calls.map((c) => c.url.replace(/tzOffset=-?\d+/, "tzOffset=Z"));
    expect(urls).toEqual([
      "/api/lists/tree",
      "/api/statuses",
      "/api/workspaces",
      "/api/lists/view-prefs",
      "/api/lists/view-states",
      "/api/dashboard?hidden=w1%2Cw2&tzOffset=Z",
      "/api/focus?hidden=w1%2Cw2",
      "/api/notes",
      "/api/task-types",
      "/api/calendar/accounts",
      "/api/calendar/prefs",
      "/api/calendar/blocks",
      "/api/goals",
      "/api/tasks/tree?listId=l1&scope=list&includeCompleted=false&includeHidden=false",
      "/api/tasks/tree?listId=l1&scope=list&includeCompleted=true",
    ]);
  });
});
