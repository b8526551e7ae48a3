import { act, configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createAppQueryClient } from "../data/query/client";
import { toggleComplete, type OptimisticPorts } from "../data/optimistic";
import { resetOptimisticStores } from "../data/optimistic/stores/reset";
import type { QueryClient } from "@tanstack/react-query";
import { goalRecord, keyResultRecord } from "../protocol/testing/goalRecords";
import { listRecord, taskRecord } from "../protocol/testing/records";
import { answerConfirm, getConfirmRequest } from "../services/dialogs";
import { installGoalService, type GoalService } from "./testing/goalService";
import { renderGoalsPage, seen } from "./testing/renderGoalsPage";

configure({ asyncUtilTimeout: 5000 });

let client: QueryClient;
let ports: OptimisticPorts;
let service: GoalService;

beforeEach(() => {
  resetOptimisticStores();
  localStorage.clear();
  client = createAppQueryClient({ showError: () => {} });
  ports = {
    enqueue: vi.fn(() => Promise.resolve()),
    playSound: () => {},
    attachFiles: vi.fn(() => Promise.resolve()),
    now: () => new Date(),
  };
});
afterEach(() => {
  client.clear();
  vi.unstubAllGlobals();
});

const detail = () => within(screen.getByRole("region", { name: "Goal" }));
const ring = () => screen.getByRole("img", { name: /^Overall progress/ });

describe("the goals page", () => {
  it("starts empty and creates a first goal, which it then shows", async () => {
    const user = userEvent.setup();
    service = installGoalService();
    renderGoalsPage(client, ports);
    await user.click(await screen.findByRole("button", { name: "Create a goal" }));
    expect(detail().getByRole("heading", { name: "New goal" })).toBeInTheDocument();
    const create = detail().getByRole("button", { name: "Create goal" });
    expect(create).toBeDisabled();
    await user.type(
      detail().getByPlaceholderText("Objective, e.g. Increase user adoption"),
      "Grow",
    );
    await user.click(detail().getByRole("radio", { name: "Simple" }));
    await user.click(create);
    expect(await detail().findByRole("heading", { name: "Grow" })).toBeInTheDocument();
    expect(service.writes()).toEqual([
      {
        method: "POST",
        path: "/api/goals",
        body: { name: "Grow", description: "", mode: "simple", targetDate: "" },
      },
    ]);
    expect(
      detail().getByText("No milestones yet — add one to start tracking progress."),
    ).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "Active 1" })).toHaveAttribute("aria-selected", "true");
  });

  it("shows a typed current value at once, before the service answers", async () => {
    const user = userEvent.setup();
    service = installGoalService({
      goals: [
        goalRecord({
          id: "g",
          name: "Adoption",
          keyResults: [
            keyResultRecord({ id: "k", title: "Users", targetValue: 200, unit: "users" }),
          ],
        }),
      ],
    });
    renderGoalsPage(client, ports);
    const field = await screen.findByRole("spinbutton", { name: "Current value of Users" });
    expect(ring()).toHaveAccessibleName("Overall progress 0%");
    expect(detail().getByText("/ 200 users")).toBeInTheDocument();
    const release = service.hold(/^PATCH /);
    await user.clear(field);
    await user.type(field, "50{Enter}");
    await waitFor(() => expect(ring()).toHaveAccessibleName("Overall progress 25%"));
    expect(service.writes()).toEqual([
      { method: "PATCH", path: "/api/key-results/k", body: { currentValue: 50 } },
    ]);
    release();
    await waitFor(() =>
      expect(service.calls.filter((c) => c.path === "/api/goals").length).toBe(2),
    );
    expect(ring()).toHaveAccessibleName("Overall progress 25%");
  });

  it("follows a linked task's completion at once, and a linked list's tasks", async () => {
    service = installGoalService({
      tasks: [
        taskRecord({ id: "t1", title: "Write", listId: "l1" }),
        taskRecord({ id: "t2", title: "Ship", listId: "l1" }),
      ],
      goals: [
        goalRecord({
          id: "g",
          keyResults: [
            keyResultRecord({
              id: "k1",
              kind: "task",
              title: "Write it",
              linkedTaskIds: ["t1"],
              linkedTasks: [{ id: "t1", title: "Write", done: false }],
            }),
            keyResultRecord({
              id: "k2",
              kind: "list",
              title: "Launch",
              linkedListId: "l1",
              linkedListName: "Launch",
            }),
          ],
        }),
      ],
    });
    renderGoalsPage(client, ports, "/goals", [listRecord({ id: "l1", name: "Launch" })]);
    await waitFor(() => expect(detail().getByText("0/2")).toBeInTheDocument());
    const release = service.hold(/\/complete$/);
    let done!: Promise<void>;
    act(() => {
      done = toggleComplete({ client, ports }, "t1", false, { undoable: false });
    });
    // Task result 100, list result 1 of 2: (100 + 50) / 2.
    await waitFor(() => expect(ring()).toHaveAccessibleName("Overall progress 75%"));
    expect(detail().getByText("1/2")).toBeInTheDocument();
    release();
    await act(() => done);
    expect(ring()).toHaveAccessibleName("Overall progress 75%");
  });

  it("opens a deep-linked archived goal in its tab and drops the parameter", async () => {
    service = installGoalService({
      goals: [
        goalRecord({ id: "a", name: "Now" }),
        goalRecord({ id: "z", name: "Old", isArchived: true }),
      ],
    });
    renderGoalsPage(client, ports, "/goals?goal=z");
    expect(await detail().findByRole("heading", { name: "Old" })).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "Archived 1" })).toHaveAttribute(
      "aria-selected",
      "true",
    );
    await waitFor(() => expect(seen.search).toBe(""));
  });

  it("archives and restores a goal, and deletes one after asking", async () => {
    const user = userEvent.setup();
    service = installGoalService({ goals: [goalRecord({ id: "g", name: "Tidy" })] });
    renderGoalsPage(client, ports);
    await user.click(await detail().findByRole("button", { name: "Archive" }));
    await waitFor(() =>
      expect(screen.getByRole("tab", { name: "Archived 1" })).toBeInTheDocument(),
    );
    expect(await screen.findByText("Set your first goal")).toBeInTheDocument();
    await user.click(screen.getByRole("tab", { name: "Archived 1" }));
    await user.click(await detail().findByRole("button", { name: "Unarchive" }));
    await waitFor(() => expect(screen.getByRole("tab", { name: "Active 1" })).toBeInTheDocument());

    await user.click(screen.getByRole("tab", { name: "Active 1" }));
    await user.click(await detail().findByRole("button", { name: "Delete goal" }));
    const question = getConfirmRequest()!;
    expect([question.title, question.message, question.confirmLabel, question.danger]).toEqual([
      "Delete goal?",
      "Delete the goal “Tidy” and all its key results?",
      "Delete goal",
      true,
    ]);
    act(() => answerConfirm(question.id, true));
    expect(await screen.findByText("Set your first goal")).toBeInTheDocument();
    expect(service.writes().map((c) => `${c.method} ${c.path} ${JSON.stringify(c.body)}`)).toEqual([
      'PATCH /api/goals/g {"isArchived":true}',
      'PATCH /api/goals/g {"isArchived":false}',
      "DELETE /api/goals/g {}",
    ]);
  });

  it("adds a task key result from the chooser and keeps the form open when refused", async () => {
    const user = userEvent.setup();
    service = installGoalService({
      tasks: [
        taskRecord({ id: "t1", title: "Write" }),
        taskRecord({ id: "t2", title: "Old", completedAt: "2026-01-01T00:00:00.000Z" }),
      ],
      goals: [goalRecord({ id: "g", name: "Docs" })],
    });
    renderGoalsPage(client, ports);
    await user.click(await detail().findByRole("button", { name: "Add key result" }));
    const form = within(screen.getByRole("form", { name: "New key result" }));
    await user.type(form.getByRole("textbox", { name: "Title" }), "Write the docs");
    await user.click(form.getByRole("radio", { name: "Task" }));
    const add = form.getByRole("button", { name: "Add key result" });
    expect(add).toBeDisabled();
    const chooser = form.getByRole("combobox", { name: "Choose a task…" });
    await waitFor(() =>
      expect(within(chooser).getByRole("option", { name: "✓ Old" })).toBeInTheDocument(),
    );
    await user.selectOptions(chooser, "t1");
    expect(form.getByRole("button", { name: "Remove Write" })).toBeInTheDocument();
    expect(
      within(form.getByRole("combobox", { name: "Add another task…" })).queryByRole("option", {
        name: "Write",
      }),
    ).toBeNull();
    service.refuseNext(/^POST .*key-results$/);
    await user.click(add);
    await waitFor(() => expect(service.writes()).toHaveLength(1));
    await waitFor(() => expect(add).toBeEnabled());
    expect(screen.getByRole("form", { name: "New key result" })).toBeInTheDocument();
    await user.click(add);
    await waitFor(() => expect(screen.queryByRole("form", { name: "New key result" })).toBeNull());
    // The measure names the one task, and the tracked rows list it.
    expect(detail().getAllByRole("button", { name: "Write" })).toHaveLength(2);
    expect(service.writes()[1].body).toEqual({
      title: "Write the docs",
      kind: "task",
      startValue: 0,
      currentValue: 0,
      targetValue: 100,
      unit: "",
      linkedTaskIds: ["t1"],
      linkedListId: null,
    });
  });
});
