import { QueryClientProvider } from "@tanstack/react-query";
import { act, configure, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { qk } from "../data";
import { OptimisticPortsProvider } from "../data/optimistic";
import { setupRun, type Run } from "../data/optimistic/testing/harness";
import { statusRecord } from "../protocol/testing/records";
import { getToasts } from "../services";
import { EditorProvider, useEditor, type DraftInit } from "../services/editorController";
import { listNode } from "../viewKit/testing/listNodes";
import NewTaskPane from "./NewTaskPane";

configure({ asyncUtilTimeout: 5000 });

let run: Run;
const editor: { draft: DraftInit | null; openDraft: (seed: DraftInit) => void } = {
  draft: null,
  openDraft: () => {},
};

function Probe() {
  const state = useEditor();
  useEffect(() => {
    editor.draft = state.draft;
    editor.openDraft = state.openDraft;
  });
  return null;
}

function open(seed: DraftInit) {
  run = setupRun();
  run.client.setQueryData(qk.lists(), [listNode("work", { name: "Work" }), listNode("home")]);
  run.client.setQueryData(qk.statuses(), [
    statusRecord({ id: "todo", name: "To Do", listId: "work", position: 0 }),
    statusRecord({ id: "review", name: "Review", listId: "work", position: 1 }),
    statusRecord({ id: "g1", name: "Open", listId: null, position: 0 }),
  ]);
  run.client.setQueryData(qk.labels(), []);
  run.client.setQueryData(qk.taskTypes(), []);
  render(
    <QueryClientProvider client={run.client}>
      <OptimisticPortsProvider ports={run.ports}>
        <MemoryRouter>
          <EditorProvider>
            <Probe />
            <NewTaskPane />
          </EditorProvider>
        </MemoryRouter>
      </OptimisticPortsProvider>
    </QueryClientProvider>,
  );
  act(() => editor.openDraft(seed));
}

const addButtons = () => screen.getAllByRole("button", { name: "Add task" });
const created = () =>
  run.service.calls
    .filter((c) => c.method === "POST" && c.path === "/api/tasks")
    .map((c) => c.body as Record<string, unknown>);

afterEach(() => run?.close());

describe("the new-task pane", () => {
  it("stays closed to adding until a title is typed, then adds with the seed's other fields", async () => {
    open({ listId: "work", statusId: "review", defaults: { isNextAction: true } });
    const title = screen.getByRole("textbox", { name: "Title" });
    expect(document.activeElement).toBe(title);
    for (const button of addButtons()) expect(button).toBeDisabled();
    const user = userEvent.setup();
    await user.type(title, "   ");
    for (const button of addButtons()) expect(button).toBeDisabled();
    await user.type(title, "Write report");
    for (const button of addButtons()) expect(button).toBeEnabled();
    expect((screen.getByLabelText("Status") as HTMLSelectElement).value).toBe("review");
    await user.selectOptions(screen.getByLabelText("Priority"), "P3 · High");
    await user.type(screen.getByLabelText("Labels / contexts"), "@desk, @focus");
    await user.keyboard("{Control>}{Enter}{/Control}");
    await waitFor(() => expect(created()).toHaveLength(1));
    expect(created()[0]).toMatchObject({
      title: "Write report",
      listId: "work",
      statusId: "review",
      priority: 3,
      contextTags: ["@desk", "@focus"],
      isNextAction: true,
    });
    await waitFor(() => expect(editor.draft).toBeNull());
    expect(getToasts().map((t) => t.message)).toContain("Added to Work");
  });

  it("a status the newly chosen list does not offer becomes the default", async () => {
    open({ title: "Move me", listId: "work", statusId: "review" });
    const user = userEvent.setup();
    await user.selectOptions(screen.getByLabelText("List"), "home");
    expect((screen.getByLabelText("Status") as HTMLSelectElement).value).toBe("");
    fireEvent.click(addButtons()[0]);
    await waitFor(() => expect(created()).toHaveLength(1));
    expect(created()[0].statusId).toBeUndefined();
    expect(created()[0].listId).toBe("home");
  });

  it("a refused add keeps everything as typed", async () => {
    open({ title: "Stays", listId: "work" });
    run.service.rejectWrites(500);
    fireEvent.click(addButtons()[0]);
    await waitFor(() =>
      expect(getToasts().map((t) => t.message)).toContain(
        "Couldn't add the task. Please try again.",
      ),
    );
    expect(editor.draft).not.toBeNull();
    expect((screen.getByRole("textbox", { name: "Title" }) as HTMLTextAreaElement).value).toBe(
      "Stays",
    );
  });

  it("Escape first leaves the field, then closes; Cancel closes at once", async () => {
    open({ title: "x" });
    const title = screen.getByRole("textbox", { name: "Title" });
    fireEvent.keyDown(title, { key: "Escape" });
    expect(document.activeElement).not.toBe(title);
    expect(editor.draft).not.toBeNull();
    fireEvent.keyDown(document.body, { key: "Escape" });
    await waitFor(() => expect(editor.draft).toBeNull());
    act(() => editor.openDraft({ title: "again" }));
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(editor.draft).toBeNull();
  });
});
