import { act, configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, test, vi } from "vitest";
import { setupRun, type Run } from "../../data/optimistic/testing/harness";
import { taskRecord } from "../../protocol/testing/records";
import { getToasts } from "../../services/toasts";
import type { ListNode, Status, Task } from "../../protocol";
import { dismissQuickAddHint } from "../../tasks";
import { list, status } from "../../viewKit/testing/records";
import { renderListPage, seen } from "./testing/renderListPage";
import { reloadListViewsForTests } from "./state/viewModes";
import { installBoardGeometry } from "../board/testing/geometry";

configure({ asyncUtilTimeout: 5000 });
// Rendering dozens of cards in jsdom is slow on a busy machine.
vi.setConfig({ testTimeout: 20000 });

const STATUSES: Status[] = [
  status("todo", { name: "To Do", position: 0, canonicalKey: "todo", color: "#8e8e93" }),
  status("doing", {
    name: "In Progress",
    position: 1,
    canonicalKey: "in_progress",
    color: "#5b8def",
  }),
  status("done", {
    name: "Done",
    position: 2,
    canonicalKey: "done",
    isCompleted: true,
    color: "#34c759",
  }),
];
const LISTS: ListNode[] = [
  list("l1", { name: "Work" }),
  list("f1", {
    name: "Projects",
    isFolder: true,
    children: [
      list("l2", { name: "Garden", parentListId: "f1" }),
      list("l3", { name: "Kitchen", parentListId: "f1" }),
    ],
  }),
];

let run: Run;
let restoreGeometry: () => void = () => {};

beforeAll(async () => {
  // The mode's module loads lazily; load it once before the first test measures anything.
  await import("../board/BoardMode");
});

beforeEach(() => {
  localStorage.clear();
  reloadListViewsForTests();
  dismissQuickAddHint();
});
afterEach(() => {
  restoreGeometry();
  run.close();
});

function start(tasks: Task[]) {
  run = setupRun(tasks, { lists: LISTS, statuses: STATUSES });
}

function openBoard(path = "/lists/l1?view=board") {
  return renderListPage(run, path, { lists: LISTS, statuses: STATUSES });
}

const column = (label: string) => screen.getByRole("region", { name: label });
const cardTitles = (label: string) =>
  [...column(label).querySelectorAll(".bd-card__title-text")].map((el) => el.textContent);
const toastTexts = () => getToasts().map((t) => `${t.kind}: ${t.message}`);
const writes = () => run.service.writes();

describe("the board", () => {
  test("columns in the service's order, cards ordered by the sort, counts", async () => {
    start([
      taskRecord({
        id: "a",
        title: "Write brief",
        statusId: "todo",
        updatedAt: "2026-04-02T00:00:00.000Z",
      }),
      taskRecord({
        id: "b",
        title: "Call Sam",
        statusId: "todo",
        updatedAt: "2026-04-05T00:00:00.000Z",
      }),
      taskRecord({
        id: "c",
        title: "Review",
        statusId: "doing",
        description: "## Notes\n- see **the** [doc](x)",
      }),
      taskRecord({ id: "d", title: "Loose end" }),
    ]);
    openBoard();
    await screen.findByText("Write brief");
    const labels = [...document.querySelectorAll(".bd-column__label")].map((el) => el.textContent);
    expect(labels).toEqual(["No Status", "To Do", "In Progress", "Done"]);
    // ("No Status" shows because "Loose end" has no status.)
    // The default sort is "modified-desc": the task touched last is on top.
    expect(cardTitles("To Do")).toEqual(["Call Sam", "Write brief"]);
    expect(within(column("To Do")).getByText("2")).toHaveClass("bd-count");
    expect(within(column("In Progress")).getByText("Notes see the doc")).toHaveClass(
      "bd-card__snippet",
    );
    expect(within(column("Done")).getByText("Drop tasks here")).toBeInTheDocument();
  });

  test("manual order keeps the service's order; compact density hides snippets", async () => {
    start([
      taskRecord({
        id: "a",
        title: "First",
        statusId: "todo",
        position: 0,
        updatedAt: "2026-04-01T00:00:00.000Z",
      }),
      taskRecord({
        id: "b",
        title: "Second",
        statusId: "todo",
        position: 1,
        updatedAt: "2026-04-09T00:00:00.000Z",
        description: "More",
      }),
    ]);
    openBoard("/lists/l1?view=board&sort=manual&density=compact");
    await screen.findByText("First");
    expect(cardTitles("To Do")).toEqual(["First", "Second"]);
    expect(document.querySelector(".bd-card__snippet")).toBeNull();
  });

  test("a column over the focus limit shows an amber count; the completed column never does", async () => {
    const open = Array.from({ length: 13 }, (_, i) =>
      taskRecord({ id: `o${i}`, title: `Open ${i}`, statusId: "todo", position: i }),
    );
    const closed = Array.from({ length: 25 }, (_, i) =>
      taskRecord({
        id: `c${i}`,
        title: `Closed ${i}`,
        statusId: "done",
        position: i,
        completedAt: new Date(Date.UTC(2026, 3, 1 + i)).toISOString(),
      }),
    );
    start([...open, ...closed]);
    openBoard();
    await screen.findByText("Open 0");
    expect(within(column("To Do")).getByText("13")).toHaveClass("bd-count--over");
    expect(within(column("Done")).getByText("25")).not.toHaveClass("bd-count--over");

    // The completed column: the newest card, then up to 20 newest.
    expect(cardTitles("Done")).toEqual(["Closed 24"]);
    const user = userEvent.setup();
    await user.click(
      within(column("Done")).getByRole("button", { name: "Show 19 more (last 20)" }),
    );
    expect(cardTitles("Done")).toHaveLength(20);
    expect(cardTitles("Done")[19]).toBe("Closed 5");
    await user.click(within(column("Done")).getByRole("button", { name: "Show less" }));
    expect(cardTitles("Done")).toEqual(["Closed 24"]);
  });

  test("a collapsed column is a rail that expands again", async () => {
    start([taskRecord({ id: "a", title: "Write brief", statusId: "todo" })]);
    openBoard();
    await screen.findByText("Write brief");
    const user = userEvent.setup();
    await user.click(within(column("To Do")).getByRole("button", { name: "Collapse column" }));
    expect(column("To Do")).toHaveClass("bd-column--collapsed");
    expect(screen.queryByText("Write brief")).toBeNull();
    await user.click(within(column("To Do")).getByRole("button", { name: "Expand column" }));
    expect(await screen.findByText("Write brief")).toBeInTheDocument();
  });

  test("the title opens the editor; the menu deletes with undo", async () => {
    start([taskRecord({ id: "a", title: "Write brief", statusId: "todo" })]);
    openBoard();
    const user = userEvent.setup();
    await user.click(await screen.findByRole("button", { name: "Write brief" }));
    expect(seen.taskId).toBe("a");
    await user.click(screen.getByRole("button", { name: "Actions for Write brief" }));
    await user.click(screen.getByRole("menuitem", { name: "Delete" }));
    expect(screen.queryByText("Write brief")).toBeNull();
    await waitFor(() => expect(seen.taskId).toBeNull());
  });

  test("an empty board says so, with the hint of its scope", async () => {
    start([]);
    openBoard();
    expect(await screen.findByText("This board is empty")).toBeInTheDocument();
    expect(
      screen.getByText("Add tasks to this list and they’ll show up here."),
    ).toBeInTheDocument();
  });
});

describe("adding a card", () => {
  test("creates at once in the column's status and list, and stays open for the next", async () => {
    start([taskRecord({ id: "a", title: "Write brief", statusId: "todo" })]);
    openBoard();
    await screen.findByText("Write brief");
    const user = userEvent.setup();
    await user.click(within(column("In Progress")).getByRole("button", { name: "Add task" }));
    const field = within(column("In Progress")).getByRole("textbox", {
      name: "Add to In Progress…",
    });
    expect(field).toHaveFocus();
    await user.type(field, "Sketch the layout{Enter}");
    expect(field).toHaveValue("");
    expect(field).toHaveFocus();
    expect(cardTitles("In Progress")).toEqual(["Sketch the layout"]);
    await waitFor(() => expect(writes()).toEqual(["POST /api/tasks"]));
    const post = run.service.calls.find((c) => c.method === "POST");
    expect(post?.body).toMatchObject({
      title: "Sketch the layout",
      listId: "l1",
      statusId: "doing",
    });
    expect(run.sounds).toContain("create");

    // Escape clears and closes.
    await user.type(field, "half a thought");
    await user.keyboard("{Escape}");
    expect(within(column("In Progress")).queryByRole("textbox")).toBeNull();
  });

  test("a refused create brings the text back and says so", async () => {
    start([taskRecord({ id: "a", title: "Write brief", statusId: "todo" })]);
    openBoard();
    await screen.findByText("Write brief");
    run.service.rejectWrites(400, "");
    const user = userEvent.setup();
    await user.click(within(column("To Do")).getByRole("button", { name: "Add task" }));
    const field = within(column("To Do")).getByRole("textbox", { name: "Add to To Do…" });
    await user.type(field, "Doomed{Enter}");
    await waitFor(() => expect(field).toHaveValue("Doomed"));
    expect(cardTitles("To Do")).toEqual(["Write brief"]);
    expect(toastTexts()).toContain("error: Couldn't add the task. Please try again.");
  });

  test("pasted images are staged and removable; a blank submit closes the control", async () => {
    start([taskRecord({ id: "a", title: "Write brief", statusId: "todo" })]);
    openBoard();
    await screen.findByText("Write brief");
    const user = userEvent.setup();
    await user.click(within(column("To Do")).getByRole("button", { name: "Add task" }));
    const field = within(column("To Do")).getByRole("textbox", { name: "Add to To Do…" });
    await user.paste({
      files: [
        new File(["png"], "shot.png", { type: "image/png" }),
        new File(["x"], "a.txt", { type: "text/plain" }),
      ],
    } as unknown as DataTransfer);
    expect(within(column("To Do")).getAllByRole("button", { name: "Remove image" })).toHaveLength(
      1,
    );
    await user.click(within(column("To Do")).getByRole("button", { name: "Remove image" }));
    expect(within(column("To Do")).queryByRole("button", { name: "Remove image" })).toBeNull();
    field.focus();
    await user.keyboard("{Enter}");
    expect(within(column("To Do")).queryByRole("textbox")).toBeNull();
    expect(writes()).toEqual([]);
  });

  test("a folder's status board has no add control; grouped by list every column has one", async () => {
    start([
      taskRecord({ id: "g", title: "Plant beans", listId: "l2", statusId: "todo" }),
      taskRecord({ id: "k", title: "Fix tap", listId: "l3", statusId: "doing" }),
    ]);
    const view = openBoard("/lists/f1?view=board");
    await screen.findByText("Plant beans");
    expect(screen.queryByRole("button", { name: "Add task" })).toBeNull();
    // Cards of a board spanning lists name their list.
    expect(within(column("To Do")).getByText("Garden")).toBeInTheDocument();
    view.unmount();

    openBoard("/lists/f1?view=board&group=list");
    await screen.findByText("Plant beans");
    expect(screen.getAllByRole("button", { name: "Add task" })).toHaveLength(3);
    expect(
      within(column("Garden")).queryByText("Garden", { selector: ".bd-card__list span" }),
    ).toBeNull();
  });

  test("grouped by list, a card added to the none column gets no list", async () => {
    start([taskRecord({ id: "a", title: "Write brief" })]);
    openBoard("/lists/l1?view=board&group=list");
    await screen.findByText("Write brief");
    const user = userEvent.setup();
    await user.click(within(column("No list")).getByRole("button", { name: "Add task" }));
    await user.type(within(column("No list")).getByRole("textbox"), "Unfiled{Enter}");
    await waitFor(() => expect(writes()).toEqual(["POST /api/tasks"]));
    const post = run.service.calls.find((c) => c.method === "POST");
    expect(post?.body).toMatchObject({ title: "Unfiled", listId: null });
    expect(post?.body).not.toHaveProperty("statusId");
  });
});

describe("moving a card with the keyboard", () => {
  beforeEach(() => {
    restoreGeometry = installBoardGeometry();
  });

  async function pickUpAndMove(title: string, keys: string[]) {
    const card = screen.getByRole("group", { name: title });
    act(() => card.focus());
    const user = userEvent.setup();
    await user.keyboard("[Space]");
    for (const key of keys) {
      // The sensor listens from the next tick on.
      await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
      await user.keyboard(`[${key}]`);
    }
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    await user.keyboard("[Space]");
  }

  test("Space, arrows, Space: the card moves at once and the new status is sent", async () => {
    start([
      taskRecord({ id: "a", title: "Write brief", statusId: "todo" }),
      taskRecord({ id: "b", title: "Review", statusId: "doing" }),
    ]);
    openBoard();
    await screen.findByText("Write brief");
    await pickUpAndMove("Write brief", ["ArrowRight", "ArrowRight"]);
    await waitFor(() => expect(cardTitles("Done")).toEqual(["Write brief"]));
    expect(cardTitles("To Do")).toEqual([]);
    await waitFor(() => expect(writes()).toEqual(["PATCH /api/tasks/a"]));
    expect(run.service.calls.find((c) => c.method === "PATCH")?.body).toEqual({ statusId: "done" });
    expect(run.sounds).toEqual(["move"]);
    expect(document.body.textContent).toContain(
      "Task Write brief was dropped into the Done column.",
    );
  });

  test("dropping back into its own column, or cancelling, sends nothing", async () => {
    start([taskRecord({ id: "a", title: "Write brief", statusId: "todo" })]);
    openBoard();
    await screen.findByText("Write brief");
    await pickUpAndMove("Write brief", ["ArrowRight", "ArrowLeft"]);
    expect(cardTitles("To Do")).toEqual(["Write brief"]);

    const card = screen.getByRole("group", { name: "Write brief" });
    act(() => card.focus());
    const user = userEvent.setup();
    await user.keyboard("[Space]");
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    await user.keyboard("[ArrowRight]");
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    await user.keyboard("[Escape]");
    expect(document.body.textContent).toContain("Moving the task Write brief was cancelled.");
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(writes()).toEqual([]);
    expect(run.sounds).toEqual([]);
  });

  test("a refused move goes back and says so", async () => {
    start([taskRecord({ id: "a", title: "Write brief", statusId: "todo" })]);
    openBoard();
    await screen.findByText("Write brief");
    run.service.rejectWrites(500, "");
    await pickUpAndMove("Write brief", ["ArrowRight"]);
    await waitFor(() =>
      expect(toastTexts()).toContain("error: Couldn't move the card. Please try again."),
    );
    expect(cardTitles("To Do")).toEqual(["Write brief"]);
    expect(cardTitles("In Progress")).toEqual([]);
  });

  test("grouped by list, a card moved into the none column loses its list", async () => {
    start([taskRecord({ id: "a", title: "Write brief" })]);
    openBoard("/lists/l1?view=board&group=list");
    await screen.findByText("Write brief");
    await pickUpAndMove("Write brief", ["ArrowLeft"]);
    await waitFor(() => expect(writes()).toEqual(["PATCH /api/tasks/a"]));
    expect(run.service.calls.find((c) => c.method === "PATCH")?.body).toEqual({ listId: null });
  });
});

describe("swimlanes", () => {
  test("one band per list repeating the status columns, without dragging or adding", async () => {
    start([
      taskRecord({ id: "g", title: "Plant beans", listId: "l2", statusId: "todo" }),
      taskRecord({ id: "k", title: "Fix tap", listId: "l3", statusId: "doing" }),
      taskRecord({ id: "k2", title: "Paint wall", listId: "l3", statusId: "doing" }),
    ]);
    openBoard("/lists/f1?view=board&group=status_swimlane");
    const garden = await screen.findByRole("region", { name: "Garden" });
    const kitchen = screen.getByRole("region", { name: "Kitchen" });
    expect(within(garden).getByText("Plant beans")).toBeInTheDocument();
    const cell = kitchen.querySelector(
      '[data-column="status:doing"], [data-column^="status:"][data-column$="doing"]',
    );
    expect(cell?.querySelectorAll(".bd-card")).toHaveLength(2);
    expect(screen.queryByRole("button", { name: "Add task" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Collapse column" })).toBeNull();
    expect(document.querySelector('[aria-roledescription="card"]')).toBeNull();
  });
});
