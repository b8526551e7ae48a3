import { expect, test } from "vitest";
import { clashingActions, resolveBindings, shortcutMap } from "./bindings";

test("the effective bindings are the defaults with the overrides over them", () => {
  const bindings = resolveBindings({ search: "s", unknown: "x" });
  expect(bindings.search).toBe("s");
  expect(bindings["go-dashboard"]).toBe("d");
  expect(bindings["command-palette"]).toBe("mod+k");
  expect(Object.keys(bindings)).not.toContain("unknown");
});

test("the key map leaves out the palette and empty keys; a rebound key beats a default one", () => {
  const overrides = { search: "d", "go-focus": "" };
  const map = shortcutMap(resolveBindings(overrides), overrides);
  expect(map.get("d")).toBe("search");
  expect(map.has("mod+k")).toBe(false);
  expect(map.has("f")).toBe(false);
  expect([...map.values()]).not.toContain("go-focus");
  expect(map.get("?")).toBe("show-help");
});

test("of two actions rebound to one key, or two on their defaults, the later in the table wins", () => {
  const both = { "new-task": "x", "toggle-theme": "x" };
  expect(shortcutMap(resolveBindings(both), both).get("x")).toBe("toggle-theme");
  const defaults = { "go-dashboard": "t" };
  // "toggle-theme" has "t" by default, "go-dashboard" by choice.
  expect(shortcutMap(resolveBindings(defaults), defaults).get("t")).toBe("go-dashboard");
});

test("actions sharing a key clash, and only they", () => {
  expect(clashingActions(resolveBindings({ search: "d" }))).toEqual(
    new Set(["search", "go-dashboard"]),
  );
  expect(clashingActions(resolveBindings({}))).toEqual(new Set());
  expect(clashingActions(resolveBindings({ search: "", "go-focus": "" }))).toEqual(new Set());
});
