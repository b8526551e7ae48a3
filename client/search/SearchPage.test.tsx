import { act, configure, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import type { Task, Workspace } from "../protocol";
import { taskRecord } from "../protocol/testing/records";
import { getSetting } from "../services/settings";
import type { FakeService, FakeWorld } from "../data/testing/fakeService";
import { readRecents, storeRecents } from "./model/recentSearches";
import { freshDevice, renderWithFrame, seen } from "./testing/renderSearch";

configure({ asyncUtilTimeout: 5000 });

const box = () => screen.getByRole("combobox", { name: "Search" });
const suggestions = () => screen.getByRole("listbox", { name: "Suggestions", hidden: true });
const results = () => screen.getByRole("listbox", { name: "Search results" });
const selected = (list: HTMLElement) =>
  within(list)
    .queryAllByRole("option")
    .find((o) => o.getAttribute("aria-selected") === "true")?.textContent ?? null;

const task = (id: string, title: string, extra: Partial<Task> = {}) =>
  taskRecord({ id, title, listId: null, ...extra });

function open(path: string, world: FakeWorld = {}, prepare?: (service: FakeService) => void) {
  return renderWithFrame(path, world, { prepare });
}

beforeEach(() => freshDevice());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("the box and its suggestions", () => {
  test("three letters typed quickly ask once, 140 ms after the last", async () => {
    vi.useFakeTimers();
    const { service } = open("/search", { tasks: [task("t", "Plan the week")] });
    const asked = () => service.calls.filter((c) => c.path === "/api/search/suggest");
    for (const text of ["p", "pl", "pla"]) {
      await act(() => vi.advanceTimersByTimeAsync(30));
      fireEvent.change(box(), { target: { value: text } });
    }
    await act(() => vi.advanceTimersByTimeAsync(139));
    expect(asked()).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(asked().map((c) => c.query.get("q"))).toEqual(["pla"]);
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(asked()).toHaveLength(1);
  });

  test("the box is focused, named, and offers the kinds with their headers", async () => {
    const user = userEvent.setup();
    open("/search", {
      tasks: [task("t", "Work on slides", { contextTags: ["work"] })],
      notes: [{ id: "n", title: "Working notes", content: "" }],
    });
    expect(box()).toHaveFocus();
    expect(box()).toHaveAttribute("placeholder", "Search tasks, notes, #labels, lists, filters…");
    expect(screen.getByRole("heading", { name: "Search", level: 1 })).toBeInTheDocument();
    await user.type(box(), "wor");
    await waitFor(() => expect(box()).toHaveAttribute("aria-expanded", "true"));
    const list = suggestions();
    expect(
      within(list)
        .getAllByRole("option")
        .map((o) => o.textContent),
    ).toEqual(["work1 task", "Work on slides", "Working notes"]);
    expect(within(list).getByText("Labels")).toBeInTheDocument();
    expect(within(list).getByText("Tasks")).toBeInTheDocument();
    expect(within(list).getByText("Notes")).toBeInTheDocument();
  });

  test("Down and Up wrap through the suggestions; Enter chooses; Escape closes", async () => {
    const user = userEvent.setup();
    open("/search", {
      tasks: [task("a", "Alpha one"), task("b", "Alpha two")],
    });
    await user.type(box(), "alpha");
    await waitFor(() => expect(within(suggestions()).getAllByRole("option")).toHaveLength(2));
    await user.keyboard("{ArrowUp}");
    expect(selected(suggestions())).toMatch(/^Alpha (one|two)/);
    const last = selected(suggestions());
    await user.keyboard("{ArrowDown}");
    const first = selected(suggestions());
    expect(first).not.toBe(last);
    await user.keyboard("{ArrowDown}");
    expect(selected(suggestions())).toBe(last);
    await user.keyboard("{ArrowDown}");
    expect(selected(suggestions())).toBe(first);
    await user.keyboard("{Enter}");
    expect(seen.taskId).toBe(first?.startsWith("Alpha one") ? "a" : "b");
    expect(box()).toHaveAttribute("aria-expanded", "false");

    await user.type(box(), "x");
    await user.clear(box());
    await user.type(box(), "alpha");
    await waitFor(() => expect(box()).toHaveAttribute("aria-expanded", "true"));
    await user.keyboard("{Escape}");
    expect(box()).toHaveAttribute("aria-expanded", "false");
  });

  test("committing trims the term into the address and records it; Plan after plan stays once", async () => {
    const user = userEvent.setup();
    open("/search");
    await user.type(box(), "  plan  {Enter}");
    expect(seen.search).toBe("?q=plan");
    expect(readRecents()).toEqual(["plan"]);
    await user.clear(box());
    await user.type(box(), "Plan");
    await user.click(screen.getByRole("button", { name: "Search" }));
    expect(seen.search).toBe("?q=Plan");
    expect(readRecents()).toEqual(["Plan"]);
  });

  test("a label suggestion searches for the label and records it", async () => {
    const user = userEvent.setup();
    open("/search", { tasks: [task("t", "Report", { contextTags: ["work"] })] });
    await user.type(box(), "#wo");
    await user.click(await screen.findByRole("option", { name: /^work/, hidden: true }));
    expect(seen.search).toBe("?q=work");
    expect(box()).toHaveValue("work");
    expect(readRecents()).toEqual(["work"]);
  });

  test("a workspace suggestion switches the active workspace and lands on the dashboard", async () => {
    const user = userEvent.setup();
    const team: Workspace = {
      id: "w-team",
      name: "Acme team",
      iconUrl: null,
      isPersonal: false,
      role: "owner",
      memberCount: 2,
      ownerEmail: null,
    };
    open("/search", { workspaces: [team] });
    await user.type(box(), "acme");
    await user.click(await screen.findByRole("option", { name: /^Acme team/, hidden: true }));
    expect(getSetting("activeWorkspaceId")).toBe("w-team");
    expect(seen.pathname).toBe("/");
  });

  test.each([
    ["filter", "tod", "/filter/today", ""],
    ["note", "garden", "/notes", "?note=n1"],
  ])("a %s suggestion goes to its page", async (_kind, text, pathname, search) => {
    const user = userEvent.setup();
    open("/search", { notes: [{ id: "n1", title: "Garden plans", content: "" }] });
    await user.type(box(), text);
    const option = await screen.findByRole("option", {
      name: /^(Today|Garden plans)/,
      hidden: true,
    });
    await user.click(option);
    expect(seen.pathname).toBe(pathname);
    expect(seen.search).toBe(search);
  });
});

describe("the results", () => {
  const world: FakeWorld = {
    tasks: [
      task("t1", "Plan one", { updatedAt: "2026-04-03T00:00:00.000Z" }),
      task("t2", "Plan two", { updatedAt: "2026-04-02T00:00:00.000Z" }),
      task("t3", "Plan three", { updatedAt: "2026-04-01T00:00:00.000Z" }),
    ],
    notes: [
      { id: "n1", title: "Plan notes", content: "the plan", updatedAt: "2026-04-02T00:00:00.000Z" },
      { id: "n2", title: "Plan archive", content: "", updatedAt: "2026-04-01T00:00:00.000Z" },
    ],
  };

  test("groups with counts; Down five times reaches the last note and a sixth wraps", async () => {
    const user = userEvent.setup();
    open("/search?q=plan", world);
    await waitFor(() => expect(within(results()).getAllByRole("option")).toHaveLength(5));
    const groups = within(results()).getAllByRole("group");
    expect(
      groups.map((g) => g.getAttribute("aria-labelledby") && g.querySelector("h2")?.textContent),
    ).toEqual(["Tasks3", "Notes2"]);
    box().focus();
    await user.keyboard("{ArrowDown}{ArrowDown}{ArrowDown}{ArrowDown}{ArrowDown}");
    expect(selected(results())).toMatch(/^Plan archive/);
    await user.keyboard("{ArrowDown}");
    expect(selected(results())).toMatch(/^Plan one/);
    await user.keyboard("{ArrowUp}");
    expect(selected(results())).toMatch(/^Plan archive/);
    await user.keyboard("{Enter}");
    expect(seen.pathname).toBe("/notes");
    expect(seen.search).toBe("?note=n2");
  });

  test("Enter on a task row opens it in the editor; a new query clears the cursor", async () => {
    const user = userEvent.setup();
    open("/search?q=plan", world);
    await waitFor(() => expect(within(results()).getAllByRole("option")).toHaveLength(5));
    box().focus();
    await user.keyboard("{ArrowDown}{Enter}");
    expect(seen.taskId).toBe("t1");
    await user.clear(box());
    await user.type(box(), "plan two{Escape}{Enter}");
    await waitFor(() => expect(within(results()).getAllByRole("option")).toHaveLength(1));
    expect(selected(results())).toBeNull();
  });

  test("a query of c++ marks the literal text", async () => {
    open("/search?q=c%2B%2B", { tasks: [task("t", "Learn c++ and c")] });
    const row = await within(
      await screen.findByRole("listbox", { name: "Search results" }),
    ).findByRole("option");
    expect([...row.querySelectorAll("mark")].map((m) => m.textContent)).toEqual(["c++"]);
  });

  test("nothing found says so", async () => {
    open("/search?q=zebra", world);
    expect(await screen.findByRole("heading", { name: "No matches" })).toBeInTheDocument();
    expect(
      screen.getByText("Nothing found for “zebra”. Try a different word or check your spelling."),
    ).toBeInTheDocument();
  });

  test("a failed read shows nothing new", async () => {
    const { service } = open("/search?q=plan", world, (fake) =>
      fake.fail((call) =>
        call.path === "/api/search/results" ? { kind: "status", status: 500 } : undefined,
      ),
    );
    await waitFor(() =>
      expect(service.calls.some((c) => c.path === "/api/search/results")).toBe(true),
    );
    await waitFor(() => expect(screen.queryByLabelText("Loading results")).toBeNull());
    expect(screen.queryByRole("heading", { name: "No matches" })).toBeNull();
    expect(screen.queryByRole("listbox", { name: "Search results" })).toBeNull();
  });
});

describe("recent searches", () => {
  test("a chip searches again; its button removes it; Clear empties the list", async () => {
    const user = userEvent.setup();
    storeRecents(["budget", "offsite", "plan"]);
    open("/search");
    const card = screen.getByRole("region", { name: "Recent searches" });
    await user.click(
      within(card).getByRole("button", { name: "Remove offsite from recent searches" }),
    );
    expect(readRecents()).toEqual(["budget", "plan"]);
    expect(within(card).queryByRole("button", { name: "offsite" })).toBeNull();
    await user.click(within(card).getByRole("button", { name: "plan" }));
    expect(seen.search).toBe("?q=plan");
    expect(readRecents()).toEqual(["plan", "budget"]);
    await user.clear(box());
    await user.keyboard("{Enter}");
    expect(seen.search).toBe("");
    await user.click(screen.getByRole("button", { name: "Clear" }));
    expect(readRecents()).toEqual([]);
    expect(screen.queryByRole("region", { name: "Recent searches" })).toBeNull();
  });
});
