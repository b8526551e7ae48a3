import { act, configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, test, vi } from "vitest";
import { taskRecord } from "../protocol/testing/records";
import { getSetting, setSetting } from "../services/settings";
import { installFakeMedia } from "../services/testing/fakeMedia";
import { freshDevice, renderWithFrame, seen } from "./testing/renderSearch";

configure({ asyncUtilTimeout: 5000 });

const PAGE = (
  <main>
    <label>
      Field <input aria-label="Field" />
    </label>
    <button type="button">Elsewhere</button>
  </main>
);

function open(path = "/dashboard", world = {}) {
  return renderWithFrame(path, world, { page: PAGE });
}

const palette = () => screen.queryByRole("dialog", { name: "Command palette" });
const paletteBox = () => screen.getByRole("combobox", { name: "Command palette" });
const rows = () =>
  within(screen.getByRole("listbox", { name: "Results" }))
    .getAllByRole("option")
    .map((o) => o.textContent);
const highlighted = () =>
  within(screen.getByRole("listbox", { name: "Results" }))
    .getAllByRole("option")
    .find((o) => o.getAttribute("aria-selected") === "true")?.textContent;

beforeEach(() => {
  freshDevice();
  installFakeMedia({ "(prefers-color-scheme: dark)": false });
});

describe("global shortcuts", () => {
  test("in a text field n types a letter, while the palette's combination still opens it", async () => {
    const user = userEvent.setup();
    open();
    await user.click(screen.getByRole("textbox", { name: "Field" }));
    await user.keyboard("n");
    expect(screen.getByRole("textbox", { name: "Field" })).toHaveValue("n");
    expect(seen.newTaskEvents).toBe(0);
    await user.keyboard("{Control>}k{/Control}");
    expect(palette()).toBeInTheDocument();
    expect(paletteBox()).toHaveFocus();
    expect(screen.getByRole("textbox", { name: "Field" })).toHaveValue("n");
  });

  test.each([
    ["n", null, 1],
    ["/", "/search", 0],
    ["d", "/dashboard", 0],
    ["f", "/focus", 0],
    ["g", "/calendar", 0],
    [",", "/settings", 0],
  ])("%s outside a field", async (key, pathname, newTaskEvents) => {
    const user = userEvent.setup();
    open("/elsewhere");
    await user.click(screen.getByRole("button", { name: "Elsewhere" }));
    await user.keyboard(key === "/" ? "/" : key);
    expect(seen.pathname).toBe(pathname ?? "/elsewhere");
    expect(seen.newTaskEvents).toBe(newTaskEvents);
  });

  test("a key rebound to another action's key runs the rebound action", async () => {
    const user = userEvent.setup();
    setSetting("keyboardShortcuts", { search: "d" });
    open("/elsewhere");
    await user.keyboard("d");
    expect(seen.pathname).toBe("/search");
  });

  test("t turns the theme in effect over, from the system's", async () => {
    const user = userEvent.setup();
    open("/elsewhere");
    expect(getSetting("theme")).toBe("system");
    await user.keyboard("t");
    expect(getSetting("theme")).toBe("dark");
    await user.keyboard("t");
    expect(getSetting("theme")).toBe("light");
  });

  test("switching shortcuts off stops the palette's combination too", async () => {
    const user = userEvent.setup();
    setSetting("shortcutsEnabled", false);
    open("/elsewhere");
    await user.keyboard("{Control>}k{/Control}d?");
    expect(palette()).toBeNull();
    expect(seen.pathname).toBe("/elsewhere");
    expect(screen.queryByRole("dialog", { name: "Keyboard shortcuts" })).toBeNull();
  });

  test("the palette rebound to a plain key leaves fields to type in", async () => {
    const user = userEvent.setup();
    setSetting("keyboardShortcuts", { "command-palette": "p" });
    open("/elsewhere");
    await user.click(screen.getByRole("textbox", { name: "Field" }));
    await user.keyboard("p");
    expect(screen.getByRole("textbox", { name: "Field" })).toHaveValue("p");
    expect(palette()).toBeNull();
    await user.click(screen.getByRole("button", { name: "Elsewhere" }));
    await user.keyboard("p");
    expect(palette()).toBeInTheDocument();
  });

  test("? opens and closes the help, which lists every action's key and the list's keys", async () => {
    const user = userEvent.setup();
    setSetting("keyboardShortcuts", { "go-calendar": "y" });
    open("/elsewhere");
    await user.keyboard("?");
    const help = screen.getByRole("dialog", { name: "Keyboard shortcuts" });
    const items = within(help)
      .getAllByRole("listitem")
      .map((li) => li.textContent);
    expect(items.slice(0, 9)).toEqual([
      "Command palette (jump to anything)Ctrl+K",
      "New task (quick add)N",
      "Search/",
      "Go to DashboardD",
      "Go to Focus (Next actions)F",
      "Go to CalendarY",
      "Open Settings,",
      "Toggle light / dark themeT",
      "Show keyboard shortcuts?",
    ]);
    expect(within(help).getByRole("heading", { name: "In a task list" })).toBeInTheDocument();
    expect(items).toContain("Clear the cursorEsc");
    // Other keys wait while it is open; its own key closes it.
    await user.keyboard("d");
    expect(seen.pathname).toBe("/elsewhere");
    await user.keyboard("?");
    expect(screen.queryByRole("dialog", { name: "Keyboard shortcuts" })).toBeNull();
    await user.keyboard("?");
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog", { name: "Keyboard shortcuts" })).toBeNull();
    await user.keyboard("?");
    await user.click(screen.getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog", { name: "Keyboard shortcuts" })).toBeNull();
  });
});

describe("the command palette", () => {
  test("opens empty with every command, and its combination toggles it", async () => {
    const user = userEvent.setup();
    open("/elsewhere");
    await user.keyboard("{Control>}k{/Control}");
    expect(paletteBox()).toHaveValue("");
    expect(paletteBox()).toHaveAttribute("placeholder", "Jump to a list, task, or run a command…");
    expect(rows()[0]).toBe("New taskCompose a task");
    expect(rows()).toHaveLength(12);
    expect(highlighted()).toBe("New taskCompose a task");
    expect(screen.getByText("Actions")).toBeInTheDocument();
    await user.keyboard("sett");
    await user.keyboard("{Control>}k{/Control}");
    expect(palette()).toBeNull();
    await user.keyboard("{Control>}k{/Control}");
    expect(paletteBox()).toHaveValue("");
  });

  test("New task opens the new-task pane; the n shortcut asks for the quick-add sheet", async () => {
    const user = userEvent.setup();
    open("/elsewhere");
    await user.keyboard("{Control>}k{/Control}{Enter}");
    expect(palette()).toBeNull();
    expect(seen.draft).toBe(true);
    expect(seen.newTaskEvents).toBe(0);
  });

  test("commands by score, then suggestions under their headers; Enter runs the highlighted row", async () => {
    const user = userEvent.setup();
    open("/elsewhere", { tasks: [taskRecord({ id: "t1", title: "Gdansk trip", listId: null })] });
    await user.keyboard("{Control>}k{/Control}gd");
    await waitFor(() => expect(rows()).toContain("Gdansk trip"));
    expect(rows()).toEqual([
      "Go to DashboardView",
      "Go to NotesView",
      "Go to TodaySmart filter",
      "Go to CalendarView",
      "Toggle light / dark themeAppearance",
      "Gdansk trip",
    ]);
    expect(screen.getByText("Tasks")).toBeInTheDocument();
    await user.keyboard("{ArrowUp}");
    expect(highlighted()).toBe("Gdansk trip");
    await user.keyboard("{ArrowDown}");
    expect(highlighted()).toBe("Go to DashboardView");
    await user.keyboard("{ArrowUp}{Enter}");
    expect(palette()).toBeNull();
    expect(seen.taskId).toBe("t1");
  });

  test("a label suggestion goes to the search page for it; nothing found says so", async () => {
    const user = userEvent.setup();
    open("/elsewhere", {
      tasks: [taskRecord({ id: "t1", title: "Report", listId: null, contextTags: ["q3 work"] })],
    });
    await user.keyboard("{Control>}k{/Control}#q3");
    await waitFor(() => expect(rows()[0]).toBe("q3 work1 task"));
    await user.keyboard("{Enter}");
    expect(seen.pathname).toBe("/search");
    expect(seen.search).toBe("?q=q3%20work");

    await user.keyboard("{Control>}k{/Control}zzqx  ");
    await waitFor(() => expect(screen.getByText("No matches for “zzqx”")).toBeInTheDocument());
  });

  test("the highlight goes back to the first row when the text settles anew", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
      open("/elsewhere");
      await user.keyboard("{Control>}k{/Control}go");
      await act(() => vi.advanceTimersByTimeAsync(200));
      await user.keyboard("{ArrowDown}{ArrowDown}");
      expect(highlighted()).not.toBe(rows()[0]);
      await user.keyboard(" to");
      await act(() => vi.advanceTimersByTimeAsync(200));
      expect(highlighted()).toBe(rows()[0]);
    } finally {
      vi.useRealTimers();
    }
  });

  test("Escape and a press outside close it", async () => {
    const user = userEvent.setup();
    open("/elsewhere");
    await user.keyboard("{Control>}k{/Control}");
    await user.keyboard("{Escape}");
    expect(palette()).toBeNull();
    await user.keyboard("{Control>}k{/Control}");
    await user.pointer({ keys: "[MouseLeft]", target: document.querySelector(".cp-backdrop")! });
    expect(palette()).toBeNull();
  });
});
