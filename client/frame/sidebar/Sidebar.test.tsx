import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it } from "vitest";
import { removeFakeHost } from "../../protocol/testing/fakeHost";
import { workspaceRecord } from "../../protocol/testing/records";
import { setSetting } from "../../services/settings";
import { folder, node } from "./model/testing/listNodes";
import { renderSidebar } from "./testing/sidebarHarness";

afterEach(() => {
  removeFakeHost();
  setSetting("hiddenFeatures", []);
  setSetting("hiddenWorkspaceIds", []);
  localStorage.clear();
});

const nav = () => screen.getByRole("navigation", { name: "Main" });

describe("navigation", () => {
  it("shows Dashboard, Today with its count, and lifts the Inbox out of the tree", () => {
    renderSidebar({
      lists: [node("in", [], { name: "Inbox", openTaskCount: 2 }), node("w", [], { name: "Work" })],
      dashboard: { counts: { today: 4, overdue: 0, nextActions: 1 } },
    });
    expect(screen.getByRole("link", { name: "Dashboard" })).toHaveAttribute("href", "/dashboard");
    expect(screen.getByRole("link", { name: /^Today/ })).toHaveTextContent("Today4");
    expect(screen.getByRole("link", { name: /^Inbox/ })).toHaveAttribute("href", "/lists/in");
    const tree = screen.getByRole("region", { name: "Lists" });
    expect(within(tree).queryByText("Inbox")).toBeNull();
    expect(within(tree).getByRole("link", { name: "Work" })).toBeInTheDocument();
  });

  it("keeps More collapsed, opens it on request, and by itself on a More page", async () => {
    const user = userEvent.setup();
    const first = renderSidebar();
    expect(screen.queryByRole("link", { name: "Notes" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "More" }));
    expect(screen.getByRole("link", { name: "Notes" })).toBeInTheDocument();
    // Toggling the group is no link: the drawer stays open.
    expect(first.props.onNavigate).not.toHaveBeenCalled();
    first.unmount();

    removeFakeHost();
    renderSidebar({}, { path: "/filter/overdue" });
    expect(screen.getByRole("button", { name: "More" })).toHaveAttribute("aria-expanded", "true");
    expect(screen.getByRole("link", { name: "Overdue" })).toHaveClass("is-current");
  });

  it("shows counts above 0 only, and coming-soon entries that cannot be opened", async () => {
    renderSidebar(
      { dashboard: { counts: { today: 0, overdue: 3, nextActions: 0 } } },
      { path: "/notes" },
    );
    expect(screen.getByRole("link", { name: "Today" })).toHaveTextContent(/^Today$/);
    expect(screen.getByRole("link", { name: /^Overdue/ })).toHaveTextContent("Overdue3");
    expect(screen.getByRole("link", { name: "Flagged" })).toHaveTextContent(/^Flagged$/);
    const soon = screen.getByRole("link", { name: "Habits — coming soon" });
    expect(soon).toHaveAttribute("aria-disabled", "true");
    expect(soon).not.toHaveAttribute("href");
    expect(soon).toHaveTextContent("Soon");
  });

  it("leaves out hidden features, and the toggle when all are hidden", async () => {
    setSetting("hiddenFeatures", ["/notes", "/goals"]);
    renderSidebar({}, { path: "/calendar" });
    expect(screen.getByRole("link", { name: "Calendar" })).toBeInTheDocument();
    expect(screen.queryByRole("link", { name: "Notes" })).toBeNull();
    expect(screen.queryByRole("link", { name: "Goals" })).toBeNull();
    act(() =>
      setSetting("hiddenFeatures", [
        "/focus",
        "/calendar",
        "/notes",
        "/organize",
        "/filter/overdue",
        "/filter/next",
        "/filter/waiting",
        "/search",
        "/goals",
        "/time",
        "/quotes",
        "/routines",
        "/workflows",
        "/habits",
        "/journal",
      ]),
    );
    expect(screen.queryByRole("button", { name: "More" })).toBeNull();
  });

  it("tells the frame when a link is followed", async () => {
    const user = userEvent.setup();
    const harness = renderSidebar({ lists: [node("w", [], { name: "Work" })] });
    await user.click(screen.getByRole("link", { name: "Work" }));
    expect(harness.location()).toBe("/lists/w");
    expect(harness.props.onNavigate).toHaveBeenCalledTimes(1);
  });

  it("shows no Inbox when its workspace is hidden", () => {
    setSetting("hiddenWorkspaceIds", ["ws-me"]);
    renderSidebar({ lists: [node("in", [], { name: "Inbox" })] });
    expect(screen.queryByRole("link", { name: /Inbox/ })).toBeNull();
    expect(screen.getByText("No lists in the ticked workspaces.")).toBeInTheDocument();
  });
});

describe("foot and rail", () => {
  it("names the user and badges unread notifications", () => {
    renderSidebar({ notifications: [{ status: "unread" }, { status: "read" }, { status: "new" }] });
    expect(nav()).toHaveTextContent("Ada Lovelace");
    expect(nav()).toHaveTextContent("ada@example.com");
    expect(screen.getByRole("link", { name: "Notifications (2 unread)" })).toHaveAttribute(
      "href",
      "/notifications",
    );
    expect(screen.getByRole("link", { name: "Settings" })).toBeInTheDocument();
  });

  it("collapses to a rail with icon entries and the show button", async () => {
    const user = userEvent.setup();
    setSetting("hiddenFeatures", ["/time"]);
    const harness = renderSidebar(
      { lists: [node("in", [], { name: "Inbox" })], dashboard: { counts: { today: 5 } } },
      { props: { collapsed: true } },
    );
    expect(screen.queryByRole("region", { name: "Lists" })).toBeNull();
    expect(screen.getByRole("link", { name: "Today" })).toHaveTextContent("5");
    expect(screen.getByRole("link", { name: "Inbox" })).toBeInTheDocument();
    expect(screen.getByRole("link", { name: "Notes" })).toBeInTheDocument();
    expect(screen.queryByRole("link", { name: "Time" })).toBeNull();
    expect(screen.getByRole("link", { name: "Quotes — coming soon" })).toHaveAttribute(
      "aria-disabled",
      "true",
    );
    await user.click(screen.getByRole("button", { name: "Show sidebar" }));
    expect(harness.props.onExpand).toHaveBeenCalled();
  });

  it("offers Hide sidebar on a wide window only", () => {
    const wide = renderSidebar();
    expect(screen.getByRole("button", { name: "Hide sidebar" })).toBeInTheDocument();
    wide.unmount();
    removeFakeHost();
    renderSidebar({}, { props: { inDrawer: true, collapsed: true } });
    expect(screen.queryByRole("button", { name: "Hide sidebar" })).toBeNull();
    expect(screen.getByRole("region", { name: "Lists" })).toBeInTheDocument();
  });
});

describe("lists", () => {
  it("says so when there are no lists besides the Inbox", () => {
    renderSidebar({ lists: [node("in", [], { name: "Inbox" })] });
    expect(screen.getByText("No lists yet — add one above.")).toBeInTheDocument();
  });

  it("creates one list from a double Enter, in the workspace in view, and opens it", async () => {
    const user = userEvent.setup();
    const harness = renderSidebar();
    await user.click(screen.getByRole("button", { name: "New list" }));
    const field = screen.getByRole("textbox", { name: "New list" });
    await user.type(field, "  Work  ");
    fireEvent.submit(field);
    fireEvent.submit(field);
    await waitFor(() => expect(harness.location()).toBe("/lists/new-Work"));
    expect(harness.writes()).toEqual([
      { method: "POST", path: "/lists", body: { name: "Work", workspaceId: "ws-me" } },
    ]);
    expect(screen.queryByRole("textbox", { name: "New list" })).toBeNull();
  });

  it("ignores a blank name and closes on Escape", async () => {
    const user = userEvent.setup();
    const harness = renderSidebar();
    await user.click(screen.getByRole("button", { name: "New list" }));
    await user.type(screen.getByRole("textbox", { name: "New list" }), "   {Enter}");
    expect(harness.writes()).toEqual([]);
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("textbox", { name: "New list" })).toBeNull();
  });

  it("shows folders with their children, collapses them and remembers it", async () => {
    const user = userEvent.setup();
    const first = renderSidebar({
      lists: [folder("f", [node("c", [], { name: "Child" })], { name: "Trips" })],
    });
    expect(screen.getByRole("link", { name: "Child" })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Collapse Trips" }));
    expect(screen.queryByRole("link", { name: "Child" })).toBeNull();
    first.unmount();
    removeFakeHost();
    renderSidebar({ lists: [folder("f", [node("c", [], { name: "Child" })], { name: "Trips" })] });
    expect(screen.getByRole("button", { name: "Expand Trips" })).toHaveAttribute(
      "aria-expanded",
      "false",
    );
    expect(screen.queryByRole("link", { name: "Child" })).toBeNull();
  });

  it("shows the archived section collapsed, with its count", async () => {
    const user = userEvent.setup();
    renderSidebar({
      archived: [node("old", [], { name: "Old", isArchived: true }), node("older")],
    });
    const toggle = screen.getByRole("button", { name: /Archived/ });
    expect(toggle).toHaveTextContent("Archived2");
    expect(screen.queryByRole("link", { name: "Old" })).toBeNull();
    await user.click(toggle);
    expect(screen.getByRole("link", { name: "Old" })).toHaveAttribute("href", "/lists/old");
  });

  it("shows no archived section without archived lists", () => {
    renderSidebar();
    expect(screen.queryByRole("button", { name: /Archived/ })).toBeNull();
  });

  it("tags top-level rows with their workspace when several are shown", () => {
    renderSidebar({
      lists: [
        node("a", [], { name: "Mine" }),
        node("b", [], { name: "Team list", workspaceId: "ws-team" }),
      ],
      workspaces: [
        workspaceRecord({ id: "ws-me", name: "Personal", isPersonal: true }),
        workspaceRecord({ id: "ws-team", name: "Team", memberCount: 2 }),
      ],
    });
    expect(screen.getByRole("img", { name: "Workspace: Team" })).toBeInTheDocument();
    expect(screen.getByRole("img", { name: "Workspace: Personal" })).toBeInTheDocument();
  });
});
