import { act, configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { setupRun, type Run } from "../../data/optimistic/testing/harness";
import { taskRecord } from "../../protocol/testing/records";
import { dismissQuickAddHint } from "../../tasks";
import { LIST_VIEW_PREFS_KEY, reloadListViewsForTests } from "./state/viewModes";
import { list, status } from "../../viewKit/testing/records";
import { renderListPage, seen } from "./testing/renderListPage";

// Many keystrokes through the real components: give slow, busy machines room.
vi.setConfig({ testTimeout: 30_000 });

const renders = vi.hoisted(() => ({ ids: [] as string[] }));
vi.mock("./probe", () => ({ countRowRender: (id: string) => renders.ids.push(id) }));

configure({ asyncUtilTimeout: 5000 });

let run: Run;

beforeEach(() => {
  localStorage.clear();
  reloadListViewsForTests();
  dismissQuickAddHint();
  renders.ids = [];
});
afterEach(() => run.close());

const shownMode = () => document.querySelector(".lv-page")?.getAttribute("data-mode");

const rowTitles = () =>
  [...document.querySelectorAll(".lv-row .lv-title__text")].map((el) => el.textContent);

describe("the list page", () => {
  test("shows the head, the column header and the nested tree", async () => {
    run = setupRun([
      taskRecord({
        id: "a",
        title: "Plan trip",
        position: 0,
        updatedAt: "2026-04-03T00:00:00.000Z",
      }),
      taskRecord({ id: "a1", title: "Book flights", parentTaskId: "a" }),
      taskRecord({ id: "b", title: "Pay rent", position: 1, dueAt: "2026-04-20T12:00:00.000Z" }),
    ]);
    renderListPage(run);
    expect(screen.getByRole("heading", { name: "Inbox" })).toBeInTheDocument();
    await waitFor(() => expect(rowTitles()).toEqual(["Plan trip", "Book flights", "Pay rent"]));
    const header = document.querySelector(".lv-columns");
    expect(header?.textContent).toBe("TaskDueStatus");
    expect(screen.getByRole("radio", { name: "List" })).toBeChecked();
  });

  test("a collapsed row hides its subtasks", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([
      taskRecord({ id: "a", title: "Plan trip" }),
      taskRecord({ id: "a1", title: "Book flights", parentTaskId: "a" }),
    ]);
    renderListPage(run);
    await user.click(await screen.findByRole("button", { name: "Collapse subtasks of Plan trip" }));
    expect(rowTitles()).toEqual(["Plan trip"]);
    await user.click(screen.getByRole("button", { name: "Expand subtasks of Plan trip" }));
    expect(rowTitles()).toEqual(["Plan trip", "Book flights"]);
  });

  test("quick add creates in the list with the first board status and opens the editor", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([]);
    renderListPage(run, "/lists/l1", {
      lists: [list("l1", { name: "Inbox" }), list("work", { name: "Work" })],
      statuses: [
        status("todo", { name: "To Do", position: 0 }),
        status("done", { name: "Done", position: 1 }),
      ],
    });
    const box = await screen.findByRole("textbox", { name: "Add a task" });
    await waitFor(() => expect(box).toHaveFocus());
    await user.type(box, "Email Sam !p2 ~30m{Enter}");
    await waitFor(() => expect(run.service.writes()).toEqual(["POST /api/tasks"]));
    const sent = run.service.calls.find((c) => c.method === "POST")?.body as Record<
      string,
      unknown
    >;
    expect(sent).toMatchObject({
      title: "Email Sam",
      listId: "l1",
      statusId: "todo",
      priority: 2,
      effort: 30,
    });
    await waitFor(() => expect(rowTitles()).toEqual(["Email Sam"]));
    await waitFor(() => expect(seen.taskId).toBe(sent.id));
  });

  test("a list token files the task in that list although the picker shows another", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([]);
    renderListPage(run, "/lists/l1", {
      lists: [list("l1", { name: "Inbox" }), list("work", { name: "Work" })],
      statuses: [
        status("todo", { name: "To Do", position: 0 }),
        status("w-doing", { name: "Doing", listId: "work", position: 0 }),
      ],
    });
    const box = await screen.findByRole("textbox", { name: "Add a task" });
    await user.type(box, "Draft report #work{Enter}");
    await waitFor(() => expect(run.service.writes()).toEqual(["POST /api/tasks"]));
    const sent = run.service.calls.find((c) => c.method === "POST")?.body as Record<
      string,
      unknown
    >;
    expect(sent).toMatchObject({ title: "Draft report", listId: "work", statusId: "w-doing" });
  });

  test("an empty list invites the first task", async () => {
    run = setupRun([]);
    renderListPage(run);
    expect(await screen.findByText("No tasks yet")).toBeInTheDocument();
    expect(screen.getByText("Add your first task to get started.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Add task" })).toBeInTheDocument();
  });

  test("with completed tasks shown, the empty state says nothing matches", async () => {
    run = setupRun([]);
    renderListPage(run, "/lists/l1?completed=1");
    expect(await screen.findByText("Nothing matches the current filters.")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Add task" })).toBeNull();
  });

  test("the empty state's composer adds a task", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([]);
    renderListPage(run);
    await user.click(await screen.findByRole("button", { name: "Add task" }));
    const field = screen.getByPlaceholderText("Add a task…");
    await user.type(field, "First one{Enter}");
    await waitFor(() => expect(run.service.writes()).toEqual(["POST /api/tasks"]));
  });

  test("grouping by priority shows only non-empty sections and keeps it in the address", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([
      taskRecord({ id: "a", title: "Low one", priority: 1 }),
      taskRecord({ id: "b", title: "High one", priority: 3 }),
    ]);
    renderListPage(run);
    await screen.findByText("Low one");
    await user.click(screen.getByRole("button", { name: "Group by" }));
    await user.click(screen.getByRole("menuitemcheckbox", { name: "Priority" }));
    const sections = [...document.querySelectorAll(".lv-section")].map((s) => s.textContent);
    expect(sections).toEqual(["High1", "Low1"]);
    expect(seen.search).toBe("?groupby=priority");
    // The personal state is saved with the new grouping.
    await waitFor(() =>
      expect(
        run.service.calls.some((c) => c.method === "PUT" && c.path === "/api/lists/l1/view-state"),
      ).toBe(true),
    );
    const put = run.service.calls.find((c) => c.path === "/api/lists/l1/view-state");
    expect(put?.body).toMatchObject({
      groupBy: "priority",
      sort: "modified-desc",
      completed: false,
    });
  });

  test("grouping by status on a single list shows an empty status with Drop here", async () => {
    run = setupRun([taskRecord({ id: "a", title: "Started", statusId: "doing" })]);
    renderListPage(run, "/lists/l1?groupby=status", {
      statuses: [
        status("todo", { name: "To Do", position: 0 }),
        status("doing", { name: "Doing", position: 1 }),
      ],
    });
    await screen.findByText("Started");
    const sections = [...document.querySelectorAll(".lv-section")].map((s) => s.textContent);
    expect(sections).toEqual(["To Do0", "Doing1"]);
    expect(screen.getByText("Drop here")).toBeInTheDocument();
    // The Status column is left out while grouped by status.
    expect(document.querySelector(".lv-columns")?.textContent).toBe("TaskDue");
  });

  test("a saved personal view supplies the defaults; an explicit parameter overrides it", async () => {
    run = setupRun([
      taskRecord({ id: "a", title: "Alpha", priority: 1 }),
      taskRecord({ id: "b", title: "Beta", priority: 3 }),
    ]);
    const saved = {
      sort: "priority-desc",
      completed: false,
      hidden: false,
      fields: { status: false },
      fieldOrder: ["due", "status", "assignee"],
      groupBy: "none",
    };
    renderListPage(run, "/lists/l1", { viewStates: { l1: saved } });
    await waitFor(() => expect(rowTitles()).toEqual(["Beta", "Alpha"]));
    expect(document.querySelector(".lv-columns")?.textContent).toBe("TaskDue");
    expect(seen.search).toBe("");
  });

  test("switching to Board remembers it and shows the board's module; List takes one click back", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([taskRecord({ id: "a", title: "Alpha" })]);
    renderListPage(run);
    await screen.findByText("Alpha");
    await user.click(screen.getByRole("radio", { name: "Board" }));
    await waitFor(() => expect(shownMode()).toBe("board"));
    expect(screen.getByRole("radio", { name: "Board" })).toBeChecked();
    expect(screen.queryByRole("textbox", { name: "Add a task" })).toBeNull();
    expect(seen.search).toBe("?view=board");
    expect(JSON.parse(localStorage.getItem(LIST_VIEW_PREFS_KEY) ?? "{}")).toEqual({ l1: "board" });
    expect(screen.getByRole("toolbar", { name: "View controls" })).toBeInTheDocument();
    await user.click(screen.getByRole("radio", { name: "List" }));
    expect(await screen.findByText("Alpha")).toBeInTheDocument();
    expect(seen.search).toBe("");
    await waitFor(() =>
      expect(
        run.service.calls.filter((c) => c.path === "/api/lists/l1/view").map((c) => c.body),
      ).toEqual([{ view: "board" }, { view: "list" }]),
    );
  });

  test("the service's remembered mode is followed once when the address names none", async () => {
    run = setupRun([taskRecord({ id: "a", title: "Alpha" })]);
    renderListPage(run, "/lists/l1", { viewPrefs: { l1: "board" } });
    await waitFor(() => expect(shownMode()).toBe("board"));
    expect(seen.search).toBe("");
  });

  test("a folder offers only its nested lists and files into its first list", async () => {
    run = setupRun([taskRecord({ id: "a", title: "In work", listId: "work" })]);
    const folder = list("f", {
      name: "Projects",
      isFolder: true,
      children: [
        list("work", { name: "Work", parentListId: "f" }),
        list("home", { name: "Home", parentListId: "f" }),
      ],
    });
    renderListPage(run, "/lists/f", { lists: [folder] });
    const scope = await screen.findByRole("button", { name: "List scope" });
    expect(scope).toBeDisabled();
    expect(scope).toHaveTextContent("All nested lists");
    expect(screen.getByRole("button", { name: "List for new task" })).toHaveTextContent("Work");
  });

  test("a list the cached tree does not know shows as List and asks for the tree once", async () => {
    run = setupRun([]);
    renderListPage(run, "/lists/l9");
    expect(screen.getByRole("heading", { name: "List" })).toBeInTheDocument();
    await waitFor(() =>
      expect(run.service.calls.filter((c) => c.path === "/api/lists/tree")).toHaveLength(1),
    );
    expect(screen.queryByRole("textbox", { name: "Add a task" })).toBeNull();
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 100));
    });
    expect(run.service.calls.filter((c) => c.path === "/api/lists/tree")).toHaveLength(1);
  });

  test("the fields menu hides a column at once and saves it; Show hidden tasks is an address switch", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([taskRecord({ id: "a", title: "Alpha" })]);
    renderListPage(run);
    await screen.findByText("Alpha");
    await user.click(screen.getByRole("button", { name: "Fields" }));
    await user.click(screen.getByRole("switch", { name: "Due" }));
    expect(document.querySelector(".lv-columns")?.textContent).toBe("TaskStatus");
    expect(screen.getByRole("button", { name: "Fields (2/3)" })).toBeInTheDocument();
    await waitFor(() =>
      expect(
        run.service.calls.find((c) => c.path === "/api/lists/l1/view-state")?.body,
      ).toMatchObject({
        fields: { due: false, status: true, assignee: true },
      }),
    );
    await user.click(screen.getByRole("switch", { name: "Show hidden tasks" }));
    expect(seen.search).toBe("?hidden=1");
  });

  test("Save view makes the current settings the list's default for everyone", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([taskRecord({ id: "a", title: "Alpha" })]);
    renderListPage(run, "/lists/l1?sort=manual&completed=1");
    await screen.findByText("Alpha");
    await user.click(screen.getByRole("button", { name: "Save view" }));
    await waitFor(() =>
      expect(run.service.calls.find((c) => c.path === "/api/lists/l1/default-view")?.body).toEqual({
        sort: "manual",
        completed: true,
        hidden: false,
        fields: { due: true, status: true, assignee: true },
        fieldOrder: ["due", "status", "assignee"],
        groupBy: "none",
      }),
    );
  });

  test("a reader gets no Save view", async () => {
    run = setupRun([taskRecord({ id: "a", title: "Alpha" })]);
    renderListPage(run, "/lists/l1", { lists: [list("l1", { name: "Shared", access: "read" })] });
    await screen.findByText("Alpha");
    expect(screen.queryByRole("button", { name: "Save view" })).toBeNull();
  });

  test("narrow: no quick-add box, and without grouping the rows are grouped by status", async () => {
    vi.stubGlobal("matchMedia", (query: string) => ({
      matches: query.includes("max-width: 768px"),
      media: query,
      addEventListener: () => {},
      removeEventListener: () => {},
    }));
    run = setupRun([taskRecord({ id: "a", title: "Alpha", statusId: "todo" })]);
    renderListPage(run, "/lists/l1", { statuses: [status("todo", { name: "To Do" })] });
    await screen.findByText("Alpha");
    expect(screen.queryByRole("textbox", { name: "Add a task" })).toBeNull();
    expect([...document.querySelectorAll(".lv-section")].map((s) => s.textContent)).toEqual([
      "To Do1",
    ]);
  });

  test("an empty folder has no quick-add box", async () => {
    run = setupRun([]);
    renderListPage(run, "/lists/f", { lists: [list("f", { name: "Empty", isFolder: true })] });
    await screen.findByText("No tasks yet");
    expect(screen.queryByRole("textbox", { name: "Add a task" })).toBeNull();
  });

  test("only the rows in sight are drawn", async () => {
    const many = Array.from({ length: 400 }, (_, i) =>
      taskRecord({ id: `t${i}`, title: `Task number ${i}`, position: i }),
    );
    run = setupRun(many);
    renderListPage(run, "/lists/l1?sort=manual");
    await screen.findByText("Task number 0");
    const drawn = document.querySelectorAll(".lv-row").length;
    expect(drawn).toBeGreaterThan(5);
    expect(drawn).toBeLessThan(40);
  });

  test.each(["manual", "modified-desc"])(
    "completing a task redraws its row only (%s order)",
    async (sort) => {
      const user = userEvent.setup({ delay: null });
      run = setupRun(
        Array.from({ length: 8 }, (_, i) =>
          taskRecord({ id: `t${i}`, title: `Task ${i}`, position: i }),
        ),
      );
      renderListPage(run, `/lists/l1?completed=1&sort=${sort}`);
      await screen.findByText("Task 7");
      await act(async () => {
        await new Promise((resolve) => setTimeout(resolve, 50));
      });
      renders.ids = [];
      const row = () => document.querySelector('[data-task-id="t3"]') as HTMLElement;
      await user.click(within(row()).getByRole("button", { name: "Mark as complete" }));
      await waitFor(() => expect(run.service.writes()).toEqual(["POST /api/tasks/t3/complete"]));
      // Through the refetch that confirms it, the check never flips back.
      await waitFor(() => expect(run.client.isFetching({ queryKey: ["tasks"] })).toBe(0));
      expect(
        within(row()).getByRole("button", { name: "Mark as not complete" }),
      ).toBeInTheDocument();
      expect(new Set(renders.ids)).toEqual(new Set(["t3"]));
    },
  );

  test("a completed task leaves the view once the service agrees, without flashing back", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([
      taskRecord({ id: "a", title: "Alpha" }),
      taskRecord({ id: "b", title: "Beta" }),
    ]);
    renderListPage(run);
    await screen.findByText("Beta");
    await user.click(
      within(document.querySelector('[data-task-id="a"]') as HTMLElement).getByRole("button", {
        name: "Mark as complete",
      }),
    );
    await waitFor(() => expect(rowTitles()).toEqual(["Beta"]));
  });

  test("renaming in place saves a changed title; Escape reverts", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([taskRecord({ id: "a", title: "Old name" })]);
    renderListPage(run);
    await user.click(await screen.findByText("Old name"));
    const field = screen.getByRole("textbox", { name: "Task title" });
    expect(seen.taskId).toBe("a");
    await user.clear(field);
    await user.type(field, "  New name {Enter}");
    await waitFor(() => expect(run.service.writes()).toEqual(["PATCH /api/tasks/a"]));
    expect(run.service.calls.find((c) => c.method === "PATCH")?.body).toEqual({
      title: "New name",
    });
    expect(await screen.findByText("New name")).toBeInTheDocument();

    await user.click(screen.getByText("New name"));
    await user.type(screen.getByRole("textbox", { name: "Task title" }), " more{Escape}");
    expect(screen.getByText("New name")).toBeInTheDocument();
    expect(run.service.writes()).toEqual(["PATCH /api/tasks/a"]);
  });

  test("adding a subtask from the row menu", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([taskRecord({ id: "a", title: "Parent" })]);
    renderListPage(run);
    await user.click(await screen.findByRole("button", { name: "Actions for Parent" }));
    await user.click(screen.getByRole("menuitem", { name: "Add subtask" }));
    const box = screen.getByRole("textbox", { name: "New subtask" });
    await user.type(box, "Child{Enter}");
    await waitFor(() => expect(run.service.writes()).toEqual(["POST /api/tasks/a/subtasks"]));
    await waitFor(() => expect(rowTitles()).toEqual(["Parent", "Child"]));
    expect(screen.queryByRole("textbox", { name: "New subtask" })).toBeNull();
  });

  test("deleting from the row menu hides the row behind an undo", async () => {
    const user = userEvent.setup({ delay: null });
    run = setupRun([
      taskRecord({ id: "a", title: "Doomed" }),
      taskRecord({ id: "b", title: "Kept" }),
    ]);
    renderListPage(run);
    await user.click(await screen.findByRole("button", { name: "Actions for Doomed" }));
    await user.click(screen.getByRole("menuitem", { name: "Delete" }));
    expect(rowTitles()).toEqual(["Kept"]);
    expect(run.service.writes()).toEqual([]);
  });
});
