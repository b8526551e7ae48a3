import { QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import { tzOffset } from "../../protocol";
import { installFakeFetch } from "../../protocol/testing/fakeHost";
import { queries } from "./catalogue";
import { hiddenKey, qk } from "./keys";

afterEach(() => vi.unstubAllGlobals());

/** Runs a factory's fetcher against a fake service and reports the URL it asked for. */
async function requested(options: { queryKey: readonly unknown[]; queryFn?: unknown }) {
  const calls = installFakeFetch(() => new Response("[]", { status: 200 }));
  await new QueryClient().fetchQuery(options as Parameters<QueryClient["fetchQuery"]>[0]);
  return calls.map((c) => c.url);
}

describe("key catalogue", () => {
  const tz = tzOffset();
  // The parameters each factory asks with; that every path exists is the contract test's.
  it.each([
    { options: queries.listStatuses("l1"), url: "/api/statuses?listId=l1" },
    {
      options: queries.taskTree("l1", "nested", true, false),
      url: "/api/tasks/tree?listId=l1&scope=nested&includeCompleted=true&includeHidden=false",
    },
    {
      options: queries.ganttTree("l1", "list"),
      url: "/api/tasks/tree?listId=l1&scope=list&includeCompleted=true",
    },
    {
      options: queries.filterTasks("today"),
      url: `/api/tasks?tzOffset=${tz}&filter=today&includeCompleted=false`,
    },
    {
      options: queries.filterTasks("completed"),
      url: `/api/tasks?tzOffset=${tz}&filter=completed&includeCompleted=true`,
    },
    { options: queries.calendarTasks(), url: `/api/tasks?tzOffset=${tz}&includeHidden=true` },
    { options: queries.goalPickerTasks(), url: `/api/tasks?tzOffset=${tz}&includeCompleted=true` },
    {
      options: queries.goalLinkedTasks(),
      url: `/api/tasks?tzOffset=${tz}&includeCompleted=true&includeHidden=true`,
    },
    {
      options: queries.board("list", "l1", "status"),
      url: "/api/board?scope=list&listId=l1&groupBy=status",
    },
    { options: queries.subtree("a b"), url: "/api/tasks/a%20b/subtree" },
    { options: queries.dashboard([]), url: `/api/dashboard?tzOffset=${tz}` },
    {
      options: queries.dashboard(["w2", "w1"]),
      url: `/api/dashboard?hidden=w1%2Cw2&tzOffset=${tz}`,
    },
    { options: queries.focus(["w1"]), url: "/api/focus?hidden=w1" },
    {
      options: queries.recommend(30, ["home", "pc"], []),
      url: "/api/focus/now?minutes=30&contexts=home%2Cpc",
    },
    {
      options: queries.calendarEvents("2025-01-06T00:00:00.000Z", "2025-01-13T00:00:00.000Z"),
      url: "/api/calendar/events?from=2025-01-06T00%3A00%3A00.000Z&to=2025-01-13T00%3A00%3A00.000Z",
    },
    { options: queries.notes({ archived: true }), url: "/api/notes?archived=true" },
    { options: queries.notes({ folder: "Work", q: "a&b" }), url: "/api/notes?folder=Work&q=a%26b" },
    { options: queries.searchSuggest("  plan "), url: "/api/search/suggest?q=plan" },
    { options: queries.cmdkSuggest("x"), url: "/api/search/suggest?q=x" },
    { options: queries.searchResults("q 1"), url: "/api/search/results?q=q%201" },
  ])("$options.queryKey → $url", async ({ options, url }) => {
    expect(await requested(options)).toEqual([url]);
  });

  it.each([
    {
      name: "workspace people without members",
      options: queries.workspacePeople({ id: "w", memberCount: 0 }),
      enabled: false,
    },
    {
      name: "workspace people with a member",
      options: queries.workspacePeople({ id: "w", memberCount: 1 }),
      enabled: true,
    },
    { name: "list statuses without a list", options: queries.listStatuses(null), enabled: false },
    {
      name: "project overview without a list",
      options: queries.projectOverview(""),
      enabled: false,
    },
    { name: "blank search suggestions", options: queries.searchSuggest("   "), enabled: false },
    { name: "closed search box", options: queries.searchSuggest("x", false), enabled: false },
    { name: "empty search results", options: queries.searchResults(""), enabled: false },
    {
      name: "a moment not yet described",
      options: queries.recommend(null, [], [], false),
      enabled: false,
    },
  ])("$name is enabled: $enabled", ({ options, enabled }) => {
    expect(options.enabled).toBe(enabled);
  });

  it.each([
    { options: queries.activeTimer(), interval: 15_000, focus: true },
    { options: queries.notifications(), interval: 60_000, focus: undefined },
    { options: queries.calendarTasks(), interval: 60_000, focus: undefined },
  ])("$options.queryKey polls every $interval ms", ({ options, interval, focus }) => {
    expect(options.refetchInterval).toBe(interval);
    expect(options.refetchOnWindowFocus).toBe(focus);
  });

  it("stores an empty answer as null, which is data", async () => {
    installFakeFetch(() => new Response(null, { status: 204 }));
    const client = new QueryClient();
    await client.fetchQuery(queries.organize());
    expect(client.getQueryState(qk.organize())?.status).toBe("success");
    expect(client.getQueryData(qk.organize())).toBeNull();
  });

  it("names one entry whatever the order of hidden workspaces or of record members", () => {
    const client = new QueryClient();
    client.setQueryData(qk.dashboard(["b", "a"]), "d");
    expect(client.getQueryData(qk.dashboard(["a", "b"]))).toBe("d");
    expect(client.getQueryData(qk.dashboard(["a"]))).toBeUndefined();
    expect(hiddenKey(["c", "a", "b"])).toEqual(["a", "b", "c"]);
    client.setQueryData(["notes", { folder: "x", q: "y" }], "n");
    expect(client.getQueryData(["notes", { q: "y", folder: "x", label: undefined }])).toBe("n");
  });
});
