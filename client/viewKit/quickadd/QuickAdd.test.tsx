import { configure, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, test, vi } from "vitest";
import { getToasts, resetToastsForTest } from "../../services/toasts";
import { dismissQuickAddHint } from "../../tasks";
import { QuickAdd, type QuickAddResult } from "./QuickAdd";

// Many keystrokes through the real components: give slow, busy machines room.
vi.setConfig({ testTimeout: 30_000 });
configure({ asyncUtilTimeout: 5000 });

const CTX = { lists: [{ id: "work", name: "Work" }], labels: ["home"] };

beforeEach(() => {
  resetToastsForTest();
  localStorage.clear();
  dismissQuickAddHint();
});

function setup(props: Partial<Parameters<typeof QuickAdd>[0]> = {}) {
  const onSubmit = vi.fn<(result: QuickAddResult) => Promise<unknown>>(() => Promise.resolve());
  render(
    <QuickAdd
      placeholder="Add a task…"
      parseContext={CTX}
      onSubmit={onSubmit}
      failureMessage="Couldn't add the task. Please try again."
      {...props}
    />,
  );
  const box = screen.getByRole("textbox", { name: "Add a task…" }) as HTMLInputElement;
  return { onSubmit, box };
}

describe("QuickAdd", () => {
  test("shows the recognised tokens as chips and creates from a fresh parse", async () => {
    const user = userEvent.setup({ delay: null });
    const { onSubmit, box } = setup();
    await user.type(box, "Email Sam tomorrow 3pm #work !p2 ~30m");
    expect(await screen.findByRole("button", { name: "Remove Work" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Remove P2" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Remove 30m" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: /^Remove Tomorrow 3pm$/ })).toBeInTheDocument();

    await user.keyboard("{Enter}");
    expect(onSubmit).toHaveBeenCalledTimes(1);
    const result = onSubmit.mock.calls[0][0];
    expect(result.title).toBe("Email Sam");
    expect(result.listId).toBe("work");
    expect(result.fields).toMatchObject({ priority: 2, effort: 30 });
    const due = new Date(result.fields.dueAt ?? "");
    expect([due.getHours(), due.getMinutes()]).toEqual([15, 0]);
    expect(box.value).toBe("");
    expect(box).toHaveFocus();
  });

  test("removing a chip cuts its token out of the text and keeps the focus", async () => {
    const user = userEvent.setup({ delay: null });
    const { box } = setup();
    await user.type(box, "Pay rent !p3 #work");
    await user.click(await screen.findByRole("button", { name: "Remove P3" }));
    expect(box.value).toBe("Pay rent #work");
    expect(box).toHaveFocus();
  });

  test("a failed create puts the text back and says so", async () => {
    const user = userEvent.setup({ delay: null });
    const { box } = setup({ onSubmit: () => Promise.reject(new Error("")) });
    await user.type(box, "Call mum{Enter}");
    // The rejection settles after the keystroke; a busy machine may take a few turns.
    await waitFor(() => expect(box.value).toBe("Call mum"));
    expect(getToasts().map((t) => t.message)).toEqual(["Couldn't add the task. Please try again."]);
  });

  test("without a parse context the text is the title as typed", async () => {
    const user = userEvent.setup({ delay: null });
    const { onSubmit, box } = setup({ parseContext: null });
    await user.type(box, "Buy milk tomorrow !p1{Enter}");
    expect(screen.queryByRole("button", { name: /^Remove/ })).toBeNull();
    expect(onSubmit.mock.calls[0][0]).toMatchObject({
      title: "Buy milk tomorrow !p1",
      listId: null,
      fields: {},
    });
  });

  test("blank text creates nothing", async () => {
    const user = userEvent.setup({ delay: null });
    const { onSubmit, box } = setup();
    await user.type(box, "   {Enter}");
    expect(onSubmit).not.toHaveBeenCalled();
  });

  test("pasted files are staged once and go with the create; other files are ignored", async () => {
    const user = userEvent.setup({ delay: null });
    const { onSubmit, box } = setup({ parseContext: null });
    const image = new File(["x"], "shot.png", { type: "image/png" });
    const text = new File(["y"], "notes.txt", { type: "text/plain" });
    // The same image as a file and as an item is staged once.
    const item = { kind: "file", getAsFile: () => image };
    const pasted = fireEvent.paste(box, {
      clipboardData: { files: [image, text], items: [item], getData: () => "" },
    });
    expect(pasted).toBe(false);
    expect(screen.getByRole("list", { name: "Staged images" })).toHaveTextContent("shot.png");
    expect(screen.queryByText("notes.txt")).toBeNull();
    expect(
      screen.getByRole("button", { name: "1 file attached \u2014 add another" }),
    ).toBeInTheDocument();
    // A paste without allowed files is left to the field.
    expect(
      fireEvent.paste(box, { clipboardData: { files: [text], items: [], getData: () => "" } }),
    ).toBe(true);
    await user.type(box, "With picture{Enter}");
    expect(onSubmit.mock.calls[0][0].images).toEqual([image]);
    expect(screen.queryByRole("list", { name: "Staged images" })).toBeNull();
  });

  test("the expand button hands over the parsed text, also when empty", async () => {
    const user = userEvent.setup({ delay: null });
    const onExpand = vi.fn();
    const { box } = setup({ onExpand });
    await user.click(screen.getByRole("button", { name: "Open the full task form" }));
    expect(onExpand).toHaveBeenLastCalledWith({ title: "", listId: null, fields: {}, images: [] });
    await user.type(box, "Plan trip #work");
    await user.click(screen.getByRole("button", { name: "Open the full task form" }));
    expect(onExpand).toHaveBeenLastCalledWith(
      expect.objectContaining({ title: "Plan trip", listId: "work" }),
    );
    expect(box.value).toBe("");
  });

  test("Escape clears the text first, then leaves", async () => {
    const user = userEvent.setup({ delay: null });
    const onEscape = vi.fn();
    const { box } = setup({ onEscape, parseContext: null });
    await user.type(box, "half a thought{Escape}");
    expect(box.value).toBe("");
    expect(onEscape).not.toHaveBeenCalled();
    await user.keyboard("{Escape}");
    expect(onEscape).toHaveBeenCalledTimes(1);
  });
});
