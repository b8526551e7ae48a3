import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { removeFakeHost } from "../../../protocol/testing/fakeHost";
import { setSetting } from "../../../services/settings";
import { answerConfirm, getConfirmRequest } from "../../../services";
import { folder, node } from "../model/testing/listNodes";
import { renderSidebar } from "../testing/sidebarHarness";

afterEach(() => {
  removeFakeHost();
  setSetting("hiddenWorkspaceIds", []);
  localStorage.clear();
});

const menuOf = (name: string) => screen.getByRole("button", { name: `Actions for ${name}` });
const items = () => screen.getAllByRole("menuitem").map((item) => item.textContent);

describe("row menu", () => {
  it.each([
    [
      "the owner of the first of two",
      "owner",
      ["Move up", "Move down", "Rename", "New sublist", "Archive list", "Delete list"],
    ],
    ["a shared list with write access", "write", ["Rename", "New sublist"]],
  ] as const)("offers %s", async (_, access, expected) => {
    const user = userEvent.setup();
    renderSidebar({
      lists: [node("a", [], { name: "Alpha", access }), node("b", [], { name: "Beta" })],
    });
    await user.click(menuOf("Alpha"));
    expect(items()).toEqual(expected);
    if (access === "owner") {
      expect(screen.getByRole("menuitem", { name: "Move up" })).toHaveAttribute(
        "aria-disabled",
        "true",
      );
    }
  });

  it("has no menu and no grip on a read-only list", () => {
    renderSidebar({
      lists: [node("r", [], { name: "Read", access: "read", shared: true, sharedBy: "Bo" })],
    });
    expect(screen.queryByRole("button", { name: "Actions for Read" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Move Read" })).toBeNull();
    expect(screen.getByRole("img", { name: "Shared by Bo · view only" })).toBeInTheDocument();
  });

  it("moves down past lists of hidden workspaces and the Inbox, at once", async () => {
    const user = userEvent.setup();
    setSetting("hiddenWorkspaceIds", ["ws-team"]);
    const harness = renderSidebar({
      lists: [
        node("a", [], { name: "Alpha" }),
        node("hid", [], { workspaceId: "ws-team" }),
        node("in", [], { name: "Inbox" }),
        node("b", [], { name: "Beta" }),
      ],
    });
    const release = harness.holdWrites();
    await user.click(menuOf("Alpha"));
    await user.click(screen.getByRole("menuitem", { name: "Move down" }));
    await waitFor(() => expect(harness.writes()).toHaveLength(1));
    const tree = screen.getByRole("region", { name: "Lists" });
    expect(
      within(tree)
        .getAllByRole("link")
        .map((l) => l.textContent),
    ).toEqual(["Beta", "Alpha"]);
    release();
    expect(harness.writes()[0]).toEqual({
      method: "POST",
      path: "/lists/a/move",
      body: { parentListId: null, position: 3 },
    });
  });
});

describe("rename", () => {
  it.each([
    ["commits a new name with Enter", "Deep work{Enter}", { name: "Deep work" }],
    ["keeps the old name when blank", "   {Enter}", null],
    ["keeps it when unchanged", "Work{Enter}", null],
    ["cancels with Escape", "Other{Escape}", null],
  ])("%s", async (_, typed, body) => {
    const user = userEvent.setup();
    const harness = renderSidebar({ lists: [node("w", [], { name: "Work" })] });
    const release = harness.holdWrites();
    await user.dblClick(screen.getByRole("link", { name: "Work" }));
    const field = screen.getByRole("textbox", { name: "Rename Work" });
    expect((field as HTMLInputElement).selectionStart).toBe(0);
    expect((field as HTMLInputElement).selectionEnd).toBe(4);
    await user.clear(field);
    await user.type(field, typed);
    expect(screen.queryByRole("textbox", { name: "Rename Work" })).toBeNull();
    await waitFor(() =>
      expect(harness.writes()).toEqual(body ? [{ method: "PATCH", path: "/lists/w", body }] : []),
    );
    // Shown at once, before the service answers.
    if (body) expect(screen.getByRole("link", { name: body.name })).toBeInTheDocument();
    release();
  });

  it("commits when the field is left", async () => {
    const user = userEvent.setup();
    const harness = renderSidebar({ lists: [node("w", [], { name: "Work" })] });
    await user.click(menuOf("Work"));
    await user.click(screen.getByRole("menuitem", { name: "Rename" }));
    await user.keyboard("Play");
    await user.click(screen.getByRole("heading", { name: "Lists" }));
    await waitFor(() =>
      expect(harness.writes()).toEqual([
        { method: "PATCH", path: "/lists/w", body: { name: "Play" } },
      ]),
    );
  });

  it("starts when the double-click reaches the document during the page change", async () => {
    renderSidebar({ lists: [node("w", [], { name: "Work" })] });
    const link = screen.getByRole("link", { name: "Work" });
    fireEvent.pointerDown(link, { clientX: 40, clientY: 20 });
    fireEvent.doubleClick(document.documentElement, { clientX: 41, clientY: 20 });
    expect(await screen.findByRole("textbox", { name: "Rename Work" })).toHaveFocus();
  });

  it("takes the focus back when code moves it away (a page focusing its own field)", async () => {
    const user = userEvent.setup();
    const harness = renderSidebar({ lists: [node("w", [], { name: "Work" })] });
    const elsewhere = document.body.appendChild(document.createElement("input"));
    await user.dblClick(screen.getByRole("link", { name: "Work" }));
    const field = screen.getByRole("textbox", { name: "Rename Work" });
    act(() => elsewhere.focus());
    await waitFor(() => expect(field).toHaveFocus());
    await user.keyboard("{Control>}a{/Control}Play{Enter}");
    await waitFor(() =>
      expect(harness.writes()).toEqual([
        { method: "PATCH", path: "/lists/w", body: { name: "Play" } },
      ]),
    );
    elsewhere.remove();
  });
});

describe("archive and delete", () => {
  it("archives at once with an undo that restores", async () => {
    const user = userEvent.setup();
    const harness = renderSidebar({ lists: [node("w", [], { name: "Work" })] });
    await user.click(menuOf("Work"));
    await user.click(screen.getByRole("menuitem", { name: "Archive list" }));
    const toast = await screen.findByText('Archived "Work"');
    expect(toast).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Undo" }));
    await waitFor(() =>
      expect(harness.writes()).toEqual([
        { method: "POST", path: "/lists/w/archive", body: { isArchived: true } },
        { method: "POST", path: "/lists/w/archive", body: { isArchived: false } },
      ]),
    );
  });

  it.each([
    [false, []],
    [true, [{ method: "DELETE", path: "/lists/w", body: undefined }]],
  ])("deletes only after confirmation (answer %s)", async (yes, expected) => {
    const user = userEvent.setup();
    const harness = renderSidebar({ lists: [node("w", [], { name: "Work" })] });
    await user.click(menuOf("Work"));
    await user.click(screen.getByRole("menuitem", { name: "Delete list" }));
    const request = getConfirmRequest();
    expect(request).toMatchObject({
      title: "Delete list?",
      message: 'Delete list "Work" and everything inside it?',
      confirmLabel: "Delete list",
      danger: true,
    });
    act(() => answerConfirm(request?.id ?? 0, yes));
    await waitFor(() => expect(harness.writes()).toEqual(expected));
  });

  it("deletes an archived list permanently after its own confirmation", async () => {
    const user = userEvent.setup();
    const harness = renderSidebar({ archived: [node("old", [], { name: "Old" })] });
    await user.click(screen.getByRole("button", { name: /Archived/ }));
    await user.click(menuOf("Old"));
    expect(items()).toEqual(["Unarchive", "Delete permanently"]);
    await user.click(screen.getByRole("menuitem", { name: "Delete permanently" }));
    const request = getConfirmRequest();
    expect(request).toMatchObject({
      title: "Permanently delete list?",
      message:
        'Permanently delete archived list "Old" and everything inside it? This cannot be undone.',
      confirmLabel: "Delete permanently",
    });
    act(() => answerConfirm(request?.id ?? 0, true));
    await waitFor(() =>
      expect(harness.writes()).toEqual([{ method: "DELETE", path: "/lists/old", body: undefined }]),
    );
  });
});

describe("new sublist", () => {
  it("creates under the row and expands the parent", async () => {
    const user = userEvent.setup();
    localStorage.setItem("tasklist:folder-collapsed", JSON.stringify({ f: true }));
    const { reloadFolderCollapseForTest } = await import("../store/folderCollapse");
    reloadFolderCollapseForTest();
    const harness = renderSidebar({ lists: [folder("f", [node("c")], { name: "Trips" })] });
    await user.click(menuOf("Trips"));
    await user.click(screen.getByRole("menuitem", { name: "New sublist" }));
    await user.type(screen.getByRole("textbox", { name: "New sublist" }), "Rome{Enter}");
    await waitFor(() =>
      expect(harness.writes()).toEqual([
        { method: "POST", path: "/lists", body: { name: "Rome", parentListId: "f" } },
      ]),
    );
    expect(JSON.parse(localStorage.getItem("tasklist:folder-collapsed") ?? "{}")).toEqual({});
    await waitFor(() => expect(screen.queryByRole("textbox", { name: "New sublist" })).toBeNull());
  });
});

describe("keyboard drag", () => {
  const ROW = 30;
  beforeEach(() => {
    // Lay the rows out top to bottom, 30 px each, as the browser would.
    vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (
      this: Element,
    ) {
      const row = this.closest(".sb-row");
      const rows = [...document.querySelectorAll(".sb-row:not(.sb-row--overlay)")];
      const index = row ? rows.indexOf(row) : -1;
      const top = index < 0 ? 0 : 100 + index * ROW;
      return {
        x: 0,
        y: top,
        top,
        left: 0,
        width: 260,
        height: ROW,
        right: 260,
        bottom: top + ROW,
        toJSON: () => ({}),
      } as DOMRect;
    });
  });
  afterEach(() => vi.restoreAllMocks());

  async function keyboardDrop(name: string, steps: number) {
    const grip = screen.getByRole("button", { name: `Move ${name}` });
    grip.focus();
    fireEvent.keyDown(grip, { code: "Space", key: " " });
    await act(() => new Promise((resolve) => setTimeout(resolve, 10)));
    for (let i = 0; i < steps; i++) {
      fireEvent.keyDown(document, { code: "ArrowDown", key: "ArrowDown" });
      await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    }
    fireEvent.keyDown(document, { code: "Space", key: " " });
    await act(() => new Promise((resolve) => setTimeout(resolve, 10)));
  }

  it("moves the first of three after the third with position 2", async () => {
    const harness = renderSidebar({ lists: [node("a"), node("b"), node("c")] });
    // Stops below a: b before, b into, b after, c before, c into, c after.
    await keyboardDrop("a", 6);
    await waitFor(() =>
      expect(harness.writes()).toEqual([
        { method: "POST", path: "/lists/a/move", body: { parentListId: null, position: 2 } },
      ]),
    );
  });

  it("drops into a folder", async () => {
    const harness = renderSidebar({ lists: [node("a"), folder("f", [node("f1")])] });
    await keyboardDrop("a", 2);
    await waitFor(() =>
      expect(harness.writes()).toEqual([
        { method: "POST", path: "/lists/a/move", body: { parentListId: "f" } },
      ]),
    );
  });

  it("asks for a folder when dropped into a plain list, and builds it in the target's place", async () => {
    const user = userEvent.setup();
    const harness = renderSidebar({
      lists: [node("a", [], { name: "Home" }), node("b", [], { name: "Work" }), node("c")],
    });
    await keyboardDrop("Home", 2);
    const dialog = await screen.findByRole("dialog", { name: "New folder" });
    expect(dialog).toHaveTextContent("Put “Home” and “Work” together in a folder. Name it:");
    const field = within(dialog).getByRole("textbox", { name: "Folder name" });
    expect(field).toHaveValue("Work & Home");
    await user.clear(field);
    expect(within(dialog).getByRole("button", { name: "Create folder" })).toBeDisabled();
    await user.type(field, " Life ");
    await user.click(within(dialog).getByRole("button", { name: "Create folder" }));
    await waitFor(() => expect(harness.location()).toBe("/lists/new-Life"));
    expect(harness.writes()).toEqual([
      {
        method: "POST",
        path: "/lists",
        body: {
          name: "Life",
          parentListId: null,
          isFolder: true,
          icon: "pack:lucide:folder",
          workspaceId: "ws-me",
        },
      },
      { method: "POST", path: "/lists/b/move", body: { parentListId: "new-Life" } },
      { method: "POST", path: "/lists/a/move", body: { parentListId: "new-Life" } },
      { method: "POST", path: "/lists/new-Life/move", body: { parentListId: null, position: 0 } },
    ]);
  });

  it("does nothing when a folder is dropped into its own sub-folder", async () => {
    const harness = renderSidebar({ lists: [folder("f", [folder("g", [node("g1")])]), node("z")] });
    await keyboardDrop("f", 2);
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(harness.writes()).toEqual([]);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
