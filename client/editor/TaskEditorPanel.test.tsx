import { QueryClientProvider } from "@tanstack/react-query";
import { act, configure, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { qk } from "../data";
import { OptimisticPortsProvider, optimisticTaskServices } from "../data/optimistic";
import { setupRun, type Run } from "../data/optimistic/testing/harness";
import type { Task, TaskNode, User } from "../protocol";
import { listRecord, statusRecord, taskRecord } from "../protocol/testing/records";
import { EditorProvider, useEditor } from "../services/editorController";
import { TaskBadgeServicesProvider } from "../tasks";
import { DRAFTS_KEY } from "./taskEditor/draftStore";
import { EditorDraftRecovery } from "./taskEditor/draftRecovery";
import { TASK_GONE } from "./taskEditor/TaskEditor";
import TaskEditorPanel from "./TaskEditorPanel";

configure({ asyncUtilTimeout: 5000 });

let run: Run;
const editor = { open: (_id: string) => {}, close: () => {} };
const ME: User = {
  id: "user-1",
  email: "me@example.com",
  displayName: "Me",
  avatarUrl: null,
  bio: null,
  hasPassword: true,
  emailVerified: true,
  createdAt: "2026-01-01T00:00:00.000Z",
};

function Host({ recovery = false }: { recovery?: boolean }) {
  const state = useEditor();
  useEffect(() => {
    editor.open = (id) => state.open(id, { morph: false });
    editor.close = state.close;
  });
  return (
    <>
      <div data-testid="empty-space">list</div>
      {state.taskId && (
        <aside aria-label="Task editor">
          <TaskEditorPanel />
        </aside>
      )}
      {recovery && <EditorDraftRecovery />}
    </>
  );
}

function setup(
  tasks: Task[],
  {
    recovery = false,
    lists = [listRecord({ id: "l1", name: "Work" }), listRecord({ id: "l2", name: "Home" })],
  } = {},
) {
  run = setupRun(tasks, {
    lists,
    statuses: [statusRecord({ id: "todo", name: "To Do" })],
  });
  run.client.setQueryData(qk.me(), ME);
  run.client.setQueryData(qk.taskTypes(), [
    { id: "ty", name: "Call", color: "#22aa55", bestTime: "morning", position: 0, taskCount: 1 },
  ]);
  render(
    <QueryClientProvider client={run.client}>
      <OptimisticPortsProvider ports={run.ports}>
        <TaskBadgeServicesProvider value={optimisticTaskServices}>
          <MemoryRouter>
            <EditorProvider>
              <Host recovery={recovery} />
            </EditorProvider>
          </MemoryRouter>
        </TaskBadgeServicesProvider>
      </OptimisticPortsProvider>
    </QueryClientProvider>,
  );
}

async function openTask(id: string) {
  act(() => editor.open(id));
  await screen.findByRole("textbox", { name: "Title" });
}

const patches = (id: string) =>
  run.service.calls
    .filter((c) => c.method === "PATCH" && c.path === `/api/tasks/${id}`)
    .map((c) => c.body as Partial<Task>);
/** The PATCHes of a task other than its start stamp. */
const edits = (id: string) =>
  patches(id).filter((p) => !("startAt" in p && Object.keys(p).length === 1));
const started = { startAt: "2026-04-01T09:00:00.000Z" };

afterEach(() => {
  run?.close();
  localStorage.clear();
});

describe("typed text is never lost, whichever way the panel closes", () => {
  const ways: [string, () => Promise<void> | void][] = [
    [
      "the close button",
      () => fireEvent.click(screen.getAllByRole("button", { name: "Close" })[0]),
    ],
    [
      "a press on empty space",
      () => fireEvent.pointerDown(screen.getByTestId("empty-space"), { button: 0 }),
    ],
    [
      "Escape twice (the first leaves the field)",
      () => {
        fireEvent.keyDown(window, { key: "Escape" });
        fireEvent.keyDown(window, { key: "Escape" });
      },
    ],
    ["switching to another task", () => act(() => editor.open("t2"))],
    ["the editor going away at once", () => act(() => editor.close())],
  ];

  it.each(ways)("%s", async (_way, closeIt) => {
    setup([
      taskRecord({ id: "t1", title: "Plan", ...started }),
      taskRecord({ id: "t2", ...started }),
    ]);
    await openTask("t1");
    const user = userEvent.setup();
    await user.type(screen.getByRole("textbox", { name: "Description" }), "Book the rooms");
    await user.clear(screen.getByRole("textbox", { name: "Title" }));
    await user.type(screen.getByRole("textbox", { name: "Title" }), "Plan the offsite");
    await closeIt();
    await waitFor(() =>
      expect(edits("t1").reduce((all, p) => ({ ...all, ...p }), {})).toEqual({
        title: "Plan the offsite",
        description: "Book the rooms",
      }),
    );
    expect(localStorage.getItem(DRAFTS_KEY)).toBeNull();
  });

  it("text left when the page went away is saved when the frame starts again", async () => {
    localStorage.setItem(
      DRAFTS_KEY,
      JSON.stringify({
        t1: { userId: "user-1", fields: { description: "typed before the crash" } },
      }),
    );
    setup([taskRecord({ id: "t1", ...started })], { recovery: true });
    await waitFor(() => expect(patches("t1")).toEqual([{ description: "typed before the crash" }]));
    await waitFor(() => expect(localStorage.getItem(DRAFTS_KEY)).toBeNull());
  });

  it("a field left alone is not written back over a change made elsewhere", async () => {
    setup([taskRecord({ id: "t1", description: "mine", ...started })]);
    await openTask("t1");
    await act(async () => {
      run.client.setQueryData<TaskNode>(qk.subtree("t1"), (node) =>
        node ? { ...node, description: "from the other device" } : node,
      );
      await new Promise((resolve) => setTimeout(resolve, 10));
    });
    act(() => editor.close());
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(edits("t1")).toEqual([]);
  });
});

describe("the title", () => {
  it("a paste of three lines makes the first the title and puts the rest before the description", async () => {
    setup([taskRecord({ id: "t1", title: "Old", description: "Existing notes", ...started })]);
    await openTask("t1");
    const title = screen.getByRole("textbox", { name: "Title" });
    fireEvent.change(title, { target: { value: "Trip\nbook train\nbook hotel" } });
    await waitFor(() =>
      expect(edits("t1")).toEqual([
        { title: "Trip", description: "book train\nbook hotel\n\nExisting notes" },
      ]),
    );
    expect(title).toHaveValue("Trip");
  });

  it("follows a rename made elsewhere unless it has focus", async () => {
    setup([taskRecord({ id: "t1", title: "Old", ...started })]);
    await openTask("t1");
    const rename = (title: string) =>
      act(async () => {
        run.client.setQueryData<TaskNode>(qk.subtree("t1"), (n) => (n ? { ...n, title } : n));
        await new Promise((resolve) => setTimeout(resolve, 10));
      });
    await rename("Renamed in the row");
    expect(screen.getByRole("textbox", { name: "Title" })).toHaveValue("Renamed in the row");
    screen.getByRole("textbox", { name: "Title" }).focus();
    await rename("Renamed again");
    expect(screen.getByRole("textbox", { name: "Title" })).toHaveValue("Renamed in the row");
  });
});

describe("opening", () => {
  it("stamps the start of a task without one, once", async () => {
    setup([taskRecord({ id: "t1" }), taskRecord({ id: "t2", ...started })]);
    await openTask("t1");
    await waitFor(() => expect(patches("t1")).toHaveLength(1));
    expect(Object.keys(patches("t1")[0])).toEqual(["startAt"]);
    await openTask("t2");
    await openTask("t1");
    expect(patches("t1")).toHaveLength(1);
  });

  it("a task the service no longer has says so", async () => {
    setup([]);
    act(() => editor.open("gone"));
    expect(await screen.findByText(TASK_GONE)).toBeInTheDocument();
  });

  it("shows a task whose type was deleted under that type's name", async () => {
    setup([taskRecord({ id: "t1", type: "Errand", ...started })]);
    await openTask("t1");
    expect(screen.getByLabelText("Type")).toHaveDisplayValue("Errand");
  });
});

describe("the repeat row", () => {
  it("saves the rules the choices make", async () => {
    setup([taskRecord({ id: "t1", ...started })]);
    await openTask("t1");
    const user = userEvent.setup();
    await user.selectOptions(
      screen.getByRole("combobox", { name: "Repeat" }),
      "After I complete it",
    );
    await waitFor(() =>
      expect(edits("t1").at(-1)).toEqual({
        recurrence: { mode: "afterCompletion", freq: "day", interval: 1 },
      }),
    );
    await user.selectOptions(screen.getByRole("combobox", { name: "Repeat" }), "On a schedule");
    await waitFor(() =>
      expect(edits("t1").at(-1)).toEqual({
        recurrence: { mode: "fixed", freq: "day", interval: 1 },
      }),
    );
    await user.selectOptions(screen.getByRole("combobox", { name: "Repeat unit" }), "week(s)");
    await user.click(await screen.findByRole("button", { name: "Mon" }));
    await waitFor(() =>
      expect(edits("t1").at(-1)).toEqual({
        recurrence: { mode: "fixed", freq: "week", interval: 1, weekdays: [1] },
      }),
    );
    await user.click(screen.getByRole("button", { name: "Mon" }));
    await waitFor(() =>
      expect(edits("t1").at(-1)).toEqual({
        recurrence: { mode: "fixed", freq: "week", interval: 1 },
      }),
    );
    const interval = screen.getByRole("spinbutton", { name: "Repeat interval" });
    await user.clear(interval);
    await user.type(interval, "0{Enter}");
    expect(interval).toHaveValue(1);
    expect(screen.getByText("Repeats every week.")).toBeInTheDocument();
  });
});

describe("keys and layers", () => {
  it("with a menu open over the panel, Escape closes the menu only", async () => {
    setup([taskRecord({ id: "t1", ...started })]);
    await openTask("t1");
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: /^Lists/ }));
    await user.click(await screen.findByRole("button", { name: "Options for Work" }));
    expect(await screen.findByRole("menu")).toBeInTheDocument();
    fireEvent.keyDown(window, { key: "Escape" });
    await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
    expect(screen.getByRole("textbox", { name: "Title" })).toBeInTheDocument();
    fireEvent.keyDown(window, { key: "Escape" });
    await waitFor(() => expect(screen.queryByRole("textbox", { name: "Title" })).toBeNull());
  });
});

describe("the sections", () => {
  it("a task in five lists shows the limit and no way to add", async () => {
    const lists = ["l1", "l2", "l3", "l4", "l5", "l6"].map((id) => listRecord({ id, name: id }));
    setup([taskRecord({ id: "t1", ...started })], { lists });
    run.client.setQueryData(qk.lists(), lists);
    for (const id of ["l2", "l3", "l4", "l5"]) {
      await fetch(`/api/tasks/t1/lists`, {
        method: "POST",
        body: JSON.stringify({ listId: id }),
        headers: { "content-type": "application/json" },
      });
    }
    await openTask("t1");
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: /^Lists/ }));
    expect(
      await screen.findByText("In 5 lists — the most a task can belong to."),
    ).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Add this task to another list" })).toBeNull();
    expect(
      within(screen.getByRole("list", { name: "Lists" })).getAllByRole("listitem"),
    ).toHaveLength(5);
  });

  it("the blocker search offers neither the task itself nor a task it already waits on", async () => {
    setup([
      taskRecord({ id: "t1", title: "Paint walls", ...started }),
      taskRecord({ id: "t2", title: "Paint buy", ...started }),
      taskRecord({ id: "t3", title: "Paint primer", ...started }),
    ]);
    await fetch(`/api/tasks/t1/dependencies`, {
      method: "POST",
      body: JSON.stringify({ dependsOnId: "t3" }),
      headers: { "content-type": "application/json" },
    });
    await openTask("t1");
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: /^Blocked by/ }));
    await screen.findByText("Paint primer");
    await user.type(
      screen.getByRole("combobox", { name: "Add a task this one waits on" }),
      "Paint",
    );
    const options = within(await screen.findByRole("listbox")).getAllByRole("option");
    expect(options.map((o) => o.textContent)).toEqual(["Paint buy"]);
    await user.keyboard("{Enter}");
    await waitFor(() =>
      expect(screen.getAllByRole("button", { name: "Remove dependency" })).toHaveLength(2),
    );
  });

  it("comments: a reply goes under its comment; deleting the comment takes the reply too", async () => {
    setup([taskRecord({ id: "t1", ...started })]);
    await openTask("t1");
    const user = userEvent.setup();
    await user.type(
      screen.getByRole("textbox", { name: /Write a comment/ }),
      "Ready?{Control>}{Enter}{/Control}",
    );
    expect(await screen.findByText("Ready?")).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: /Write a comment/ })).toHaveValue("");
    await user.click(screen.getByRole("button", { name: "Reply" }));
    await user.type(screen.getByRole("textbox", { name: "Reply to Me…" }), "Yes");
    await user.click(
      within(screen.getByRole("textbox", { name: "Reply to Me…" }).parentElement!).getByRole(
        "button",
        { name: "Reply" },
      ),
    );
    expect(await screen.findByText("Yes")).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "Comments · 2" })).toBeInTheDocument();
    await user.click(screen.getAllByRole("button", { name: "Delete" })[0]);
    await waitFor(() => expect(screen.queryByText("Yes")).toBeNull());
    expect(screen.getByText("No comments yet — start the conversation below.")).toBeInTheDocument();
  });
});
