import { ROUTES, cacheKeyFor, matchRoute } from "./routeTable";

describe("route table", () => {
  test.each([
    ["/dashboard", "dashboard"],
    ["/lists/abc", "list:abc"],
    ["/lists/abc/", "list:abc"],
    ["/calendar", "calendar"],
    ["/filter/today", "filter:today"],
    ["/focus", null],
    ["/organize", null],
    ["/search", null],
    ["/notes", null],
    ["/settings", null],
    ["/quotes", null],
    ["/", null],
    ["/nowhere", null],
    ["/lists/", null],
    ["/lists/abc/extra", null],
  ])("%s has cache key %s", (pathname, key) => {
    expect(cacheKeyFor(pathname)).toBe(key);
  });

  test.each([
    ["/quotes", "Quotes"],
    ["/routines", "Routines"],
    ["/workflows", "Workflows"],
    ["/habits", "Habits"],
    ["/journal", "Journal"],
  ])("%s shows the coming-soon placeholder titled %s", (pathname, title) => {
    expect(matchRoute(pathname)?.view).toEqual({ comingSoon: title });
  });

  test("unknown paths and the index fall to the home redirect", () => {
    for (const pathname of ["/", "/unknown", "/lists", "/filter"]) {
      expect(matchRoute(pathname)).toBeNull();
    }
  });

  test("only dashboard, lists, calendar and smart filters are kept alive", () => {
    expect(ROUTES.filter((row) => row.cacheKey).map((row) => row.path)).toEqual([
      "/dashboard",
      "/lists/:listId",
      "/calendar",
      "/filter/:filter",
    ]);
  });
});
