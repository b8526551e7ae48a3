import { QueryClientProvider } from "@tanstack/react-query";
import { act, configure, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { MemoryRouter, useNavigate } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { qk } from "../data";
import { OptimisticPortsProvider } from "../data/optimistic";
import { setupRun, type Run } from "../data/optimistic/testing/harness";
import type { ListNode, Status } from "../protocol";
import { statusRecord } from "../protocol/testing/records";
import { getToasts } from "../services";
import { EditorProvider, useEditor, type DraftInit } from "../services/editorController";
import { requestNewTask } from "../services/newTask";
import { listNode } from "../viewKit/testing/listNodes";
import { QuickAddSheetHost, SHEET_PLACEHOLDER } from "./QuickAddSheet";

configure({ asyncUtilTimeout: 5000 });

const LISTS: ListNode[] = [
  listNode("ro", { name: "Shared with me", access: "read" }),
  listNode("work", { name: "Work" }),
  listNode("folder", { name: "Folder", isFolder: true }, [listNode("home", { name: "Home" })]),
];

let run: Run;
const seen: { draft: DraftInit | null; go: (path: string) => void } = {
  draft: null,
  go: () => {},
};

function Probe() {
  const editor = useEditor();
  const navigate = useNavigate();
  useEffect(() => {
    seen.draft = editor.draft;
    seen.go = (path) => void navigate(path);
  });
  return null;
}

function open(path: string, lists: ListNode[] = LISTS, statuses: Status[] = []) {
  // The service holds the same lists and statuses: a create's refresh reads them again.
  run = setupRun([], { lists, statuses });
  run.client.setQueryData(qk.lists(), lists);
  run.client.setQueryData(qk.labels(), [{ name: "@errand" }]);
  run.client.setQueryData(qk.statuses(), statuses);
  render(
    <QueryClientProvider client={run.client}>
      <OptimisticPortsProvider ports={run.ports}>
        <MemoryRouter initialEntries={[path]}>
          <EditorProvider>
            <QuickAddSheetHost />
            <Probe />
          </EditorProvider>
        </MemoryRouter>
      </OptimisticPortsProvider>
    </QueryClientProvider>,
  );
  act(() => requestNewTask());
}

const field = () => screen.getByRole("textbox", { name: "New task" }) as HTMLInputElement;
const created = () =>
  run.service.calls
    .filter((c) => c.method === "POST" && c.path === "/api/tasks")
    .map((c) => c.body as Record<string, unknown>);

afterEach(() => run?.close());

describe("the quick-add sheet", () => {
  it("opens on the event, files into the viewed list with the grammar and stays open", async () => {
    open("/lists/home");
    expect(screen.getByRole("dialog", { name: "New task" })).toBeTruthy();
    expect(document.activeElement).toBe(field());
    expect(field().placeholder).toBe(SHEET_PLACEHOLDER);
    expect(screen.getByRole("button", { name: "List" }).textContent).toContain("Home");
    const user = userEvent.setup();
    await user.type(field(), "Buy milk @errand !p2{Enter}");
    await waitFor(() => expect(created()).toHaveLength(1));
    expect(created()[0]).toMatchObject({
      title: "Buy milk",
      listId: "home",
      priority: 2,
      contextTags: ["@errand"],
    });
    await waitFor(() => expect(getToasts().map((t) => t.message)).toContain("Added to Home"));
    expect(screen.getByRole("dialog", { name: "New task" })).toBeTruthy();
    expect(field().value).toBe("");
    expect(document.activeElement).toBe(field());

    // The next one right away, into another list by its token.
    await user.type(field(), "Call mum #work{Enter}");
    await waitFor(() => expect(created()).toHaveLength(2));
    expect(created()[1]).toMatchObject({ title: "Call mum", listId: "work" });
  });

  it("on the dashboard starts at the first writable list; on a filter adds its defaults", async () => {
    open("/dashboard");
    expect(screen.getByRole("button", { name: "List" }).textContent).toContain("Work");
    act(() => seen.go("/filter/next"));
    // A change of path closes the sheet; it opens again where the user now is.
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => requestNewTask());
    await userEvent.setup().type(field(), "Flag me{Enter}");
    await waitFor(() => expect(created()).toHaveLength(1));
    expect(created()[0]).toMatchObject({ title: "Flag me", listId: "work", isNextAction: true });
  });

  it("adds while offline: the create is queued and counts as done", async () => {
    open("/dashboard");
    run.goOffline();
    await userEvent.setup().type(field(), "On the train{Enter}");
    await waitFor(() => expect(getToasts().map((t) => t.message)).toContain("Added to Work"));
    expect(run.outbox.pendingCount()).toBe(1);
    expect(field().value).toBe("");
  });

  it("a refused create puts the text back and says so", async () => {
    open("/dashboard");
    run.service.rejectWrites(500);
    await userEvent.setup().type(field(), "Doomed{Enter}");
    await waitFor(() =>
      expect(getToasts().map((t) => t.message)).toContain(
        "Couldn't add the task. Please try again.",
      ),
    );
    expect(field().value).toBe("Doomed");
  });

  it("offers the status choice only for a list with several board statuses", async () => {
    const statuses = [
      statusRecord({ id: "todo", name: "To Do", listId: "work", position: 0 }),
      statusRecord({ id: "doing", name: "Doing", listId: "work", position: 1 }),
    ];
    open("/lists/work", LISTS, statuses);
    expect(screen.getByRole("button", { name: "Status" }).textContent).toContain("To Do");
    await userEvent.setup().type(field(), "With status{Enter}");
    await waitFor(() => expect(created()).toHaveLength(1));
    expect(created()[0]).toMatchObject({ statusId: "todo", listId: "work" });
  });

  it("expands into the new-task pane with what was typed", async () => {
    open("/filter/waiting");
    await userEvent.setup().type(field(), "Reply to Bo ~15m");
    fireEvent.click(screen.getByRole("button", { name: "Open the full task form" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(seen.draft).toMatchObject({
      title: "Reply to Bo",
      listId: "work",
      defaults: { effort: 15, contextTags: ["@waiting"] },
    });
  });

  it("closes on Escape and on the dimmed area; without lists it asks for one first", async () => {
    open("/dashboard");
    fireEvent.keyDown(field(), { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => requestNewTask());
    fireEvent.mouseDown(document.querySelector(".tuvo-sheet-backdrop") as Element);
    expect(screen.queryByRole("dialog")).toBeNull();
    run.client.setQueryData(qk.lists(), [listNode("ro", { access: "read" })]);
    act(() => requestNewTask());
    expect(screen.getByText("Create a list first to add tasks.")).toBeTruthy();
  });
});
