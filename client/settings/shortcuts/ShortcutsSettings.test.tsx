import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test } from "vitest";
import { getSetting, reloadSettings, setSetting } from "../../services/settings";
import { ShortcutsSettings } from "./ShortcutsSettings";

const row = (label: string) =>
  screen.getAllByRole("listitem").find((li) => li.textContent?.startsWith(label)) as HTMLElement;
const cap = (label: string) => row(label).querySelector("kbd")?.textContent;

/** Key presses that reach the window's ordinary listeners (where the global shortcuts listen). */
let reached: string[] = [];
const listen = (event: KeyboardEvent) => reached.push(event.key);

beforeEach(() => {
  localStorage.clear();
  reloadSettings();
  reached = [];
  window.addEventListener("keydown", listen);
});
afterEach(() => window.removeEventListener("keydown", listen));

describe("the keyboard shortcuts group", () => {
  test("says what it is, with the switch and one row per action", () => {
    render(<ShortcutsSettings />);
    const group = screen.getByRole("region", { name: "Keyboard shortcuts" });
    expect(within(group).getByText("View and rebind your shortcuts")).toBeInTheDocument();
    expect(group).toHaveTextContent(
      "Press a shortcut anywhere except while typing in a field. Hit ? for a quick reference. " +
        "Click Rebind and press any key to change one.",
    );
    expect(within(group).getByText("Rebind", { selector: "em" })).toBeInTheDocument();
    expect(within(group).getByRole("switch", { name: "Enable keyboard shortcuts" })).toBeChecked();
    expect(within(group).getAllByRole("listitem")).toHaveLength(9);
    expect(cap("Command palette")).toBe("Ctrl+K");
    expect(within(group).queryByRole("button", { name: /^Reset .* to default$/ })).toBeNull();
  });

  test("Shift+/ records as ?, and two actions on one key both say so", async () => {
    const user = userEvent.setup();
    render(<ShortcutsSettings />);
    await user.click(within(row("Search")).getByRole("button", { name: "Rebind" }));
    expect(cap("Search")).toBe("Press a key…");
    expect(within(row("Search")).getByRole("button", { name: "Cancel" })).toBeInTheDocument();
    // A modifier alone keeps waiting.
    await user.keyboard("{Shift>}");
    expect(cap("Search")).toBe("Press a key…");
    await user.keyboard("?{/Shift}");
    expect(getSetting("keyboardShortcuts")).toEqual({ search: "?" });
    expect(cap("Search")).toBe("?");
    expect(reached).toEqual([]);
    for (const label of ["Search", "Show keyboard shortcuts"]) {
      expect(within(row(label)).getByText("Used by more than one action")).toBeInTheDocument();
    }
    expect(within(row("Go to Dashboard")).queryByText("Used by more than one action")).toBeNull();
  });

  test("Escape while recording leaves the binding as it was and reaches no shortcut", async () => {
    const user = userEvent.setup();
    setSetting("keyboardShortcuts", { "go-focus": "x" });
    render(<ShortcutsSettings />);
    await user.click(within(row("Go to Focus")).getByRole("button", { name: "Rebind" }));
    await user.keyboard("{Escape}");
    expect(getSetting("keyboardShortcuts")).toEqual({ "go-focus": "x" });
    expect(cap("Go to Focus")).toBe("X");
    expect(reached).toEqual([]);
    // Cancel stops too, and only one row records at a time.
    await user.click(within(row("Go to Focus")).getByRole("button", { name: "Rebind" }));
    await user.click(within(row("Go to Calendar")).getByRole("button", { name: "Rebind" }));
    expect(cap("Go to Focus")).toBe("X");
    expect(cap("Go to Calendar")).toBe("Press a key…");
    await user.click(within(row("Go to Calendar")).getByRole("button", { name: "Cancel" }));
    expect(cap("Go to Calendar")).toBe("G");
  });

  test("a changed row resets to its default; Reset all empties the overrides", async () => {
    const user = userEvent.setup();
    setSetting("keyboardShortcuts", { "go-focus": "x", search: "/", "toggle-theme": "mod+j" });
    render(<ShortcutsSettings />);
    // An override equal to the default shows no reset.
    expect(within(row("Search")).queryByRole("button", { name: /^Reset/ })).toBeNull();
    expect(cap("Toggle light / dark theme")).toBe("Ctrl+J");
    await user.click(
      screen.getByRole("button", { name: "Reset Go to Focus (Next actions) to default" }),
    );
    expect(getSetting("keyboardShortcuts")).toEqual({ search: "/", "toggle-theme": "mod+j" });
    expect(cap("Go to Focus")).toBe("F");
    await user.click(screen.getByRole("button", { name: "Reset all to defaults" }));
    expect(getSetting("keyboardShortcuts")).toEqual({});
  });

  test("switched off, the rows go and the setting says so", async () => {
    const user = userEvent.setup();
    render(<ShortcutsSettings />);
    await user.click(screen.getByRole("switch", { name: "Enable keyboard shortcuts" }));
    expect(getSetting("shortcutsEnabled")).toBe(false);
    expect(screen.queryAllByRole("listitem")).toHaveLength(0);
    expect(screen.queryByRole("button", { name: "Reset all to defaults" })).toBeNull();
  });
});
