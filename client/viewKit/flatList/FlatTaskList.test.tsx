import { DndContext, type DragStartEvent } from "@dnd-kit/core";
import { QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactNode } from "react";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, test } from "vitest";
import { qk } from "../../data";
import { OptimisticPortsProvider } from "../../data/optimistic";
import { setupRun, type Run } from "../../data/optimistic/testing/harness";
import { taskRecord } from "../../protocol/testing/records";
import { EditorProvider, useEditor } from "../../services/editorController";
import { NARROW_QUERY } from "../../services/useIsMobile";
import { installFakeMedia } from "../../services/testing/fakeMedia";
import type { ListNode, Task, Workspace } from "../../protocol";
import { workspaceRecord } from "../../protocol/testing/records";
import { listNode } from "../testing/listNodes";
import { FLAT_TASK_DRAG, FlatTaskList, type FlatTaskDragData } from "./index";

let run: Run;
const opened = { id: null as string | null };

function EditorProbe() {
  opened.id = useEditor().taskId;
  return null;
}

function fakeScroller(element: HTMLElement | null): void {
  if (!element) return;
  Object.defineProperty(element, "clientHeight", { configurable: true, value: 600 });
  Object.defineProperty(element, "clientWidth", { configurable: true, value: 1000 });
}

function show(ui: ReactNode, lists: ListNode[] = [], workspaces: Workspace[] = []) {
  run.client.setQueryData(qk.lists(), lists);
  run.client.setQueryData(qk.workspaces(), workspaces);
  return render(
    <QueryClientProvider client={run.client}>
      <OptimisticPortsProvider ports={run.ports}>
        <MemoryRouter>
          <EditorProvider>
            <main className="frame-main" ref={fakeScroller}>
              {ui}
            </main>
            <EditorProbe />
          </EditorProvider>
        </MemoryRouter>
      </OptimisticPortsProvider>
    </QueryClientProvider>,
  );
}

const TASKS: Task[] = [
  taskRecord({ id: "a", title: "Pay rent", listId: "l1" }),
  taskRecord({ id: "b", title: "Call Sam", listId: "l2" }),
];

beforeEach(() => {
  installFakeMedia({ [NARROW_QUERY]: false });
  run = setupRun();
  opened.id = null;
});
afterEach(() => run.close());

describe("FlatTaskList", () => {
  test.each([
    [undefined, "Nothing here."],
    ["No tasks today", "No tasks today"],
  ])("with no tasks shows %s", (emptyText, shown) => {
    show(<FlatTaskList tasks={[]} emptyText={emptyText} />);
    expect(screen.getByText(shown)).toBeInTheDocument();
  });

  test("plain rows have no grip", () => {
    show(<FlatTaskList tasks={TASKS} />);
    expect(screen.getByText("Pay rent")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /^Drag / })).toBeNull();
  });

  test("tags each row with its workspace when the tasks span two", () => {
    const workspaces: Workspace[] = [
      workspaceRecord({ id: "w1", name: "Personal", isPersonal: true }),
      workspaceRecord({
        id: "w2",
        name: "Acme",
        role: "member",
        memberCount: 3,
        ownerEmail: "boss@acme.test",
      }),
    ];
    const lists = [listNode("l1", { workspaceId: "w1" }), listNode("l2", { workspaceId: "w2" })];
    show(<FlatTaskList tasks={TASKS} />, lists, workspaces);
    expect(screen.getByRole("img", { name: "Workspace: Personal" })).toBeInTheDocument();
    expect(screen.getByRole("img", { name: "Workspace: Acme" })).toBeInTheDocument();
  });

  test("shows no workspace tag within one workspace", () => {
    const lists = [listNode("l1", { workspaceId: "w1" }), listNode("l2", { workspaceId: "w1" })];
    show(<FlatTaskList tasks={TASKS} />, lists, []);
    expect(screen.queryByRole("img", { name: /^Workspace:/ })).toBeNull();
  });

  test("reorderable rows offer a grip to reorder", () => {
    show(<FlatTaskList tasks={TASKS} onReorder={() => {}} />);
    const grip = screen.getByRole("button", { name: "Drag Pay rent to reorder" });
    expect(grip).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Drag Call Sam to reorder" })).toBeInTheDocument();
  });

  test("draggable rows lift for the caller's drop targets and still open when pressed", async () => {
    const user = userEvent.setup();
    const lifted: FlatTaskDragData[] = [];
    const onDragStart = ({ active }: DragStartEvent) =>
      lifted.push(active.data.current as FlatTaskDragData);
    show(
      <DndContext onDragStart={onDragStart}>
        <FlatTaskList tasks={TASKS} draggable />
      </DndContext>,
    );
    const grip = screen.getByRole("button", { name: "Drag Call Sam to reschedule" });
    expect(screen.queryByRole("button", { name: /to reorder$/ })).toBeNull();

    await user.click(screen.getByText("Pay rent").closest(".fl-row")!);
    expect(opened.id).toBe("a");

    // The keyboard lifts it too.
    act(() => grip.focus());
    fireEvent.keyDown(grip, { key: " ", code: "Space" });
    expect(lifted).toHaveLength(1);
    expect(lifted[0]).toMatchObject({ kind: FLAT_TASK_DRAG, task: { id: "b", title: "Call Sam" } });
    fireEvent.keyDown(grip, { key: "Escape", code: "Escape" });
  });
});
