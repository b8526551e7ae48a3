import { act, render } from "@testing-library/react";
import { MemoryRouter, useLocation, useNavigate, type NavigateFunction } from "react-router";
import { EditorProvider, useEditor, type EditorState } from "./editorController";

let editor: EditorState;
let navigate: NavigateFunction;
let address = "";

function Probe() {
  editor = useEditor();
  navigate = useNavigate();
  const { pathname, search } = useLocation();
  address = `${pathname}${search}`;
  return null;
}

function mount(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <EditorProvider>
        <Probe />
      </EditorProvider>
    </MemoryRouter>,
  );
}

describe("editor controller", () => {
  test("an optimistic task cannot be opened", () => {
    mount("/lists/a");
    act(() => editor.open("temp-123"));
    expect(editor.taskId).toBeNull();
  });

  test("the editor and the new-task pane share one column", () => {
    mount("/lists/a");
    act(() => editor.openDraft({ title: "Milk", listId: "a" }));
    expect(editor.draft).toEqual({ title: "Milk", listId: "a" });
    act(() => editor.open("t1", { morph: false }));
    expect(editor.taskId).toBe("t1");
    expect(editor.draft).toBeNull();
    act(() => editor.openDraft());
    expect(editor.taskId).toBeNull();
    expect(editor.draft).toEqual({});
  });

  test("the task parameter opens the editor; closing removes it", () => {
    mount("/lists/a?view=board&task=xyz");
    expect(editor.taskId).toBe("xyz");
    act(() => editor.close());
    expect(editor.taskId).toBeNull();
    expect(address).toBe("/lists/a?view=board");
  });

  test("a task parameter arriving later opens that task", () => {
    mount("/lists/a");
    expect(editor.taskId).toBeNull();
    act(() => void navigate("/lists/a?task=shared"));
    expect(editor.taskId).toBe("shared");
  });
});
