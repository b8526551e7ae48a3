import { act, configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test } from "vitest";
import { setupRun, type Run } from "../../data/optimistic/testing/harness";
import { taskRecord } from "../../protocol/testing/records";
import { NARROW_QUERY } from "../../services/useIsMobile";
import { getToasts } from "../../services";
import { installFakeMedia, setMedia } from "../../services/testing/fakeMedia";
import type { ListNode, Task } from "../../protocol";
import type { FakeService } from "../../data/testing/fakeService";
import { listNode, localDay } from "../../viewKit/testing/listNodes";
import { renderFilterPage, seen } from "./testing/renderFilterPage";

configure({ asyncUtilTimeout: 5000 });

const LISTS: ListNode[] = [
  listNode("ro", { name: "Shared with me", access: "read" }),
  listNode("work", { name: "Work" }),
  listNode("home", { name: "Home" }),
];

let run: Run;
let service: FakeService;

function start(seed: Task[], lists: ListNode[] = LISTS): void {
  run = setupRun(seed, { lists });
  service = run.service;
}

function open(path: string, lists: ListNode[] = LISTS) {
  return renderFilterPage(run, path, lists);
}

const rowTitles = () =>
  [...document.querySelectorAll(".fl-row .lv-title__text")].map((el) => el.textContent);

const rowOf = (title: string) => {
  const row = [...document.querySelectorAll<HTMLElement>(".fl-row")].find(
    (el) => el.querySelector(".lv-title__text")?.textContent === title,
  );
  if (!row) throw new Error(`no row ${title}`);
  return row;
};

beforeEach(() => {
  installFakeMedia({ [NARROW_QUERY]: false });
});
afterEach(() => run.close());

describe("the filter page", () => {
  test("shows the head, the count and the service's order on Today", async () => {
    start([
      taskRecord({ id: "b", title: "Second", dueAt: localDay(0, 9), position: 1, listId: "work" }),
      taskRecord({ id: "a", title: "First", dueAt: localDay(0, 15), position: 0, listId: "work" }),
      taskRecord({ id: "x", title: "Tomorrow's", dueAt: localDay(1), position: 2 }),
    ]);
    open("/filter/today");
    expect(screen.getByRole("heading", { name: "Today" })).toBeInTheDocument();
    await waitFor(() => expect(rowTitles()).toEqual(["First", "Second"]));
    expect(screen.getByText("2 tasks")).toBeInTheDocument();
    const read = service.calls.find((c) => c.path === "/api/tasks");
    expect(read?.query.get("filter")).toBe("today");
    expect(read?.query.get("includeCompleted")).toBe("false");
    expect(read?.query.has("tzOffset")).toBe(true);
  });

  test("keeps the sort in the address: a chosen mode is added, the default removed", async () => {
    const user = userEvent.setup();
    start([
      taskRecord({
        id: "old",
        title: "Old",
        dueAt: localDay(0),
        position: 0,
        updatedAt: "2026-01-01T00:00:00.000Z",
      }),
      taskRecord({
        id: "new",
        title: "New",
        dueAt: localDay(0),
        position: 1,
        updatedAt: "2026-03-01T00:00:00.000Z",
      }),
    ]);
    open("/filter/today");
    await waitFor(() => expect(rowTitles()).toEqual(["Old", "New"]));
    expect(screen.getAllByRole("button", { name: /^Drag .* to reorder$/ })).toHaveLength(2);

    await user.click(screen.getByRole("button", { name: "Sort tasks" }));
    await user.click(screen.getByRole("menuitemcheckbox", { name: "Last modified (newest)" }));
    expect(seen.search).toBe("?sort=modified-desc");
    expect(rowTitles()).toEqual(["New", "Old"]);
    // Outside manual order nothing can be dragged.
    expect(screen.queryByRole("button", { name: /^Drag / })).toBeNull();

    await user.click(screen.getByRole("button", { name: "Sort tasks" }));
    await user.click(screen.getByRole("menuitemcheckbox", { name: "Manual order" }));
    expect(seen.search).toBe("");
    expect(rowTitles()).toEqual(["Old", "New"]);
  });

  test.each([
    ["overdue", "Overdue"],
    ["completed", "Completed"],
  ])("%s shows no composer", async (name, title) => {
    start([]);
    open(`/filter/${name}`);
    expect(screen.getByRole("heading", { name: title })).toBeInTheDocument();
    await screen.findByText(/^(Nothing overdue|Nothing completed yet)$/);
    expect(screen.queryByRole("textbox", { name: /^Add a task to/ })).toBeNull();
  });

  test("asks for completed tasks only on Completed", async () => {
    start([taskRecord({ id: "d", title: "Done", completedAt: "2026-04-01T10:00:00.000Z" })]);
    open("/filter/completed");
    await waitFor(() => expect(rowTitles()).toEqual(["Done"]));
    const read = service.calls.find((c) => c.path === "/api/tasks");
    expect(read?.query.get("includeCompleted")).toBe("true");
  });

  test("adding on Upcoming files a task due tomorrow at 12:00 in the first writable list, shown at once", async () => {
    const user = userEvent.setup();
    start([]);
    open("/filter/upcoming");
    await screen.findByText("Nothing coming up");
    const release = service.hold((call) => call.method !== "GET");
    const field = screen.getByRole("textbox", { name: "Add a task to Upcoming…" });
    await user.type(field, "Pay rent{Enter}");
    // Before the service has answered.
    await waitFor(() => expect(rowTitles()).toEqual(["Pay rent"]));
    release();
    await waitFor(() => expect(service.writes()).toEqual(["POST /api/tasks"]));
    const body = service.bodyOf("POST", "/api/tasks") as Partial<Task>;
    expect(body).toMatchObject({ title: "Pay rent", listId: "work", dueAt: localDay(1, 12) });
    // The refetch after the create still shows it.
    await waitFor(() => expect(screen.getByText("1 task")).toBeInTheDocument());
    expect(rowTitles()).toEqual(["Pay rent"]);
  });

  test("adding on Upcoming offline keeps the row and queues the create", async () => {
    const user = userEvent.setup();
    start([]);
    open("/filter/upcoming");
    await screen.findByText("Nothing coming up");
    run.goOffline();
    await user.type(
      screen.getByRole("textbox", { name: "Add a task to Upcoming…" }),
      "Pay rent{Enter}",
    );
    await waitFor(() => expect(rowTitles()).toEqual(["Pay rent"]));
    await waitFor(() => expect(run.outbox.pendingCount()).toBe(1));
    expect(getToasts()).toEqual([]);
    expect(service.writes()).toEqual([]);

    // Back online, the queued create reaches the service as it was made.
    run.goOnline();
    await run.outbox.drainOutbox();
    expect(service.writes()).toEqual(["POST /api/tasks"]);
    expect(service.bodyOf("POST", "/api/tasks")).toMatchObject({
      title: "Pay rent",
      listId: "work",
      dueAt: localDay(1, 12),
    });
  });

  test.each([
    ["waiting", "Waiting for", { contextTags: ["@waiting"] }],
    ["next", "Flagged", { isNextAction: true }],
    ["today", "Today", { dueAt: localDay(0, 12) }],
  ])("adding on %s gives the task what makes it match", async (name, title, expected) => {
    const user = userEvent.setup();
    start([]);
    open(`/filter/${name}`);
    await screen.findByRole("status");
    await user.type(
      screen.getByRole("textbox", { name: `Add a task to ${title}…` }),
      "Call Sam{Enter}",
    );
    await waitFor(() => expect(service.writes()).toEqual(["POST /api/tasks"]));
    expect(service.bodyOf("POST", "/api/tasks")).toMatchObject({ title: "Call Sam", ...expected });
    await waitFor(() => expect(rowTitles()).toEqual(["Call Sam"]));
  });

  test("files into the list picked, and restores the text when the create fails", async () => {
    const user = userEvent.setup();
    start([]);
    open("/filter/waiting");
    await screen.findByText("You're not waiting on anyone");
    const picker = screen.getByRole("button", { name: "List for new task" });
    expect(picker).toHaveTextContent("Work");
    await user.click(picker);
    const names = screen.getAllByRole("menuitemcheckbox").map((item) => item.textContent);
    expect(names).toEqual(["Work", "Home"]);
    await user.click(screen.getByRole("menuitemcheckbox", { name: "Home" }));

    service.rejectWrites(400, "The service said no.");
    const field = screen.getByRole("textbox", { name: "Add a task to Waiting for…" });
    await user.type(field, "Chase invoice{Enter}");
    await waitFor(() => expect(field).toHaveValue("Chase invoice"));
    expect(service.bodyOf("POST", "/api/tasks")).toMatchObject({ listId: "home" });
    expect(getToasts().map((t) => t.message)).toContain("The service said no.");
    expect(rowTitles()).toEqual([]);
  });

  test("shows no composer without a writable list", async () => {
    start([]);
    open("/filter/today", [listNode("ro", { access: "read" }), listNode("f", { isFolder: true })]);
    await screen.findByText("No tasks remaining today");
    expect(screen.queryByRole("textbox", { name: "Add a task to Today…" })).toBeNull();
  });

  test("leaves the due badge out on Today only", async () => {
    const due = localDay(0, 15);
    start([taskRecord({ id: "t", title: "Due today", dueAt: due, isNextAction: true })]);
    const first = open("/filter/today");
    await waitFor(() => expect(rowTitles()).toEqual(["Due today"]));
    expect(rowOf("Due today").querySelector(".tuvo-due")).toBeNull();
    first.unmount();
    open("/filter/next");
    await waitFor(() => expect(rowTitles()).toEqual(["Due today"]));
    expect(rowOf("Due today").querySelector(".tuvo-due")).not.toBeNull();
  });

  test("shows list badges only when the tasks come from more than one list", async () => {
    start([
      taskRecord({ id: "a", title: "A", isNextAction: true, listId: "work" }),
      taskRecord({ id: "b", title: "B", isNextAction: true, listId: "work", position: 1 }),
    ]);
    const first = open("/filter/next");
    await waitFor(() => expect(rowTitles()).toEqual(["A", "B"]));
    expect(document.querySelector(".fl-row .lv-list-badge")).toBeNull();
    first.unmount();

    service.tasks.set(
      "c",
      taskRecord({ id: "c", title: "C", isNextAction: true, listId: "home", position: 2 }),
    );
    run.client.clear();
    open("/filter/next");
    await waitFor(() => expect(rowTitles()).toEqual(["A", "B", "C"]));
    const badges = [...document.querySelectorAll(".fl-row .lv-list-badge")].map(
      (b) => b.textContent,
    );
    expect(badges).toEqual(["Work", "Work", "Home"]);
  });

  test("offers focus mode on Today and Flagged only", async () => {
    const user = userEvent.setup();
    start([]);
    const today = open("/filter/today");
    await user.click(screen.getByRole("button", { name: "Enter focus mode" }));
    expect(seen.focus).toBe(true);
    expect(screen.queryByRole("button", { name: "Enter focus mode" })).toBeNull();
    today.unmount();
    open("/filter/upcoming");
    expect(screen.queryByRole("button", { name: "Enter focus mode" })).toBeNull();
  });

  test("shows an unknown filter as Today but asks for it as typed", async () => {
    start([]);
    open("/filter/someday");
    expect(screen.getByRole("heading", { name: "Today" })).toBeInTheDocument();
    await waitFor(() =>
      expect(service.calls.find((c) => c.path === "/api/tasks")?.query.get("filter")).toBe(
        "someday",
      ),
    );
    expect(screen.queryByRole("textbox", { name: /^Add a task to/ })).toBeNull();
  });

  test("leaves out a task pending delete and counts without it", async () => {
    const user = userEvent.setup();
    start([
      taskRecord({ id: "a", title: "Keep", isNextAction: true }),
      taskRecord({ id: "b", title: "Drop", isNextAction: true, position: 1 }),
    ]);
    open("/filter/next");
    await waitFor(() => expect(rowTitles()).toEqual(["Keep", "Drop"]));
    await user.click(within(rowOf("Drop")).getByRole("button", { name: "Actions for Drop" }));
    await user.click(screen.getByRole("menuitem", { name: "Delete" }));
    expect(rowTitles()).toEqual(["Keep"]);
    expect(screen.getByText("1 task")).toBeInTheDocument();
  });

  test("pressing a row opens the task in the editor", async () => {
    const user = userEvent.setup();
    start([taskRecord({ id: "a", title: "Open me", isNextAction: true })]);
    open("/filter/next");
    await waitFor(() => expect(rowTitles()).toEqual(["Open me"]));
    await user.click(rowOf("Open me"));
    expect(seen.taskId).toBe("a");
  });
});

describe("subtasks in a flat row", () => {
  test("the caret shows only with subtasks; expanding loads and lists them", async () => {
    const user = userEvent.setup();
    start([
      taskRecord({ id: "p", title: "Trip", isNextAction: true, subtaskCount: 1 }),
      taskRecord({ id: "p1", title: "Book flights", parentTaskId: "p" }),
      taskRecord({ id: "q", title: "Lone", isNextAction: true, position: 1 }),
    ]);
    open("/filter/next");
    await waitFor(() => expect(rowTitles()).toEqual(["Trip", "Lone"]));
    expect(screen.queryByRole("button", { name: "Expand subtasks of Lone" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Expand subtasks of Trip" }));
    const group = await screen.findByRole("group", { name: "Subtasks" });
    await within(group).findByText("Book flights");
    expect(screen.getByRole("button", { name: "Collapse subtasks of Trip" })).toBeInTheDocument();

    await user.type(within(group).getByRole("textbox", { name: "Add a subtask" }), "Pack{Enter}");
    expect(within(group).getByRole("textbox", { name: "Add a subtask" })).toHaveValue("");
    await within(group).findByText("Pack");
    await waitFor(() => expect(service.writes()).toEqual(["POST /api/tasks/p/subtasks"]));
  });

  test("a failed subtask brings the text back with the error", async () => {
    const user = userEvent.setup();
    start([
      taskRecord({ id: "p", title: "Trip", isNextAction: true }),
      taskRecord({ id: "p1", title: "Tickets", parentTaskId: "p" }),
    ]);
    open("/filter/next");
    await user.click(await screen.findByRole("button", { name: "Expand subtasks of Trip" }));
    const group = await screen.findByRole("group", { name: "Subtasks" });
    service.rejectWrites(500, "The service said no.");
    const field = within(group).getByRole("textbox", { name: "Add a subtask" });
    await user.type(field, "Pack{Enter}");
    await waitFor(() => expect(field).toHaveValue("Pack"));
    expect(getToasts().map((t) => t.message)).toContain("The service said no.");
  });
});

describe("the narrow layout", () => {
  test("moves the sort behind the top bar's Filters button", async () => {
    const user = userEvent.setup();
    start([]);
    open("/filter/today");
    expect(screen.getByRole("button", { name: "Sort tasks" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Filters" })).toBeNull();

    act(() => setMedia(NARROW_QUERY, true));
    const bar = screen.getByRole("banner", { name: "Top bar" });
    expect(within(bar).getByTestId("top-title")).toHaveTextContent("Today");
    expect(screen.queryByRole("button", { name: "Sort tasks" })).toBeNull();
    await user.click(within(bar).getByRole("button", { name: "Filters" }));
    const popover = screen.getByRole("dialog", { name: "Filters" });
    await user.click(within(popover).getByRole("button", { name: "Sort tasks" }));
    await user.click(screen.getByRole("menuitemcheckbox", { name: "Priority (high → low)" }));
    expect(seen.search).toBe("?sort=priority-desc");

    await user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Filters" })).toBeNull());

    act(() => setMedia(NARROW_QUERY, false));
    expect(screen.queryByRole("button", { name: "Filters" })).toBeNull();
    expect(screen.getByRole("button", { name: "Sort tasks" })).toBeInTheDocument();
  });
});
