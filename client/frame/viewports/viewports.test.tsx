import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { ConfirmViewport } from "./ConfirmViewport";
import { ToastViewport, SWIPE_DISMISS_PX } from "./ToastViewport";
import { confirm, showText } from "../../services/dialogs";
import { getToasts, resetToastsForTest, toast } from "../../services/toasts";

beforeEach(() => resetToastsForTest());

describe("ToastViewport", () => {
  it("announces errors as alerts and the others as status", () => {
    render(<ToastViewport />);
    act(() => {
      toast.error("Couldn't save. Please try again.");
      toast.success("Saved");
    });
    expect(screen.getByRole("alert")).toHaveTextContent("Couldn't save. Please try again.");
    expect(screen.getByRole("status")).toHaveTextContent("Saved");
  });

  it("closing with Dismiss expires an undo toast; its action does not", () => {
    const expired = vi.fn();
    const undone = vi.fn();
    render(<ToastViewport />);
    act(() => {
      toast.undo("Task deleted", undone, { onExpire: expired });
      toast.undo("List archived", undone, { onExpire: expired });
    });
    const [first, second] = screen.getAllByRole("status");
    fireEvent.click(within(first).getByRole("button", { name: "Dismiss" }));
    expect(expired).toHaveBeenCalledTimes(1);
    fireEvent.click(within(second).getByRole("button", { name: "Undo" }));
    expect(undone).toHaveBeenCalledTimes(1);
    expect(expired).toHaveBeenCalledTimes(1);
    expect(screen.queryAllByRole("status")).toHaveLength(0);
  });

  it.each([
    [SWIPE_DISMISS_PX + 1, 0],
    [-(SWIPE_DISMISS_PX + 20), 0],
    [SWIPE_DISMISS_PX - 4, 1],
  ])("a touch drag of %i px leaves %i toasts", (distance, left) => {
    render(<ToastViewport />);
    act(() => {
      toast.info("Swipe me");
    });
    const card = screen.getByRole("status");
    fireEvent.pointerDown(card, { pointerType: "touch", pointerId: 1, clientX: 100 });
    fireEvent.pointerMove(card, { pointerType: "touch", pointerId: 1, clientX: 100 + distance });
    if (left === 1) expect(card.style.opacity).not.toBe("");
    fireEvent.pointerUp(card, { pointerType: "touch", pointerId: 1, clientX: 100 + distance });
    expect(getToasts()).toHaveLength(left);
    if (left === 1) expect(screen.getByRole("status").style.transform).toBe("");
  });

  it("ignores mouse drags", () => {
    render(<ToastViewport />);
    act(() => {
      toast.info("Stay");
    });
    const card = screen.getByRole("status");
    fireEvent.pointerDown(card, { pointerType: "mouse", pointerId: 1, clientX: 0 });
    fireEvent.pointerUp(card, { pointerType: "mouse", pointerId: 1, clientX: 300 });
    expect(getToasts()).toHaveLength(1);
  });
});

describe("ConfirmViewport", () => {
  it("shows the question with the confirm button focused; confirm answers yes", async () => {
    render(<ConfirmViewport />);
    let answer!: Promise<boolean>;
    act(() => {
      answer = confirm({ title: "Delete list?", message: "Its tasks go too.", danger: true });
    });
    const dialog = screen.getByRole("alertdialog", { name: "Delete list?" });
    expect(dialog).toHaveAccessibleDescription("Its tasks go too.");
    const del = within(dialog).getByRole("button", { name: "Delete" });
    expect(del).toHaveFocus();
    expect(del).toHaveClass("ui-button--danger");
    fireEvent.click(del);
    await expect(answer).resolves.toBe(true);
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });

  it.each([
    ["Escape", () => fireEvent.keyDown(document.activeElement!, { key: "Escape" })],
    [
      "the backdrop",
      () => {
        const backdrop = document.querySelector(".ui-dialog-backdrop")!;
        fireEvent.pointerDown(backdrop);
        fireEvent.click(backdrop);
      },
    ],
    ["Cancel", () => fireEvent.click(screen.getByRole("button", { name: "Cancel" }))],
  ])("%s answers no", async (_how, act_) => {
    render(<ConfirmViewport />);
    let answer!: Promise<boolean>;
    act(() => {
      answer = confirm({ title: "Leave?" });
    });
    act_();
    await expect(answer).resolves.toBe(false);
  });

  it("returns focus to the control that asked", async () => {
    render(
      <>
        <button>Delete</button>
        <ConfirmViewport />
      </>,
    );
    const opener = screen.getByRole("button", { name: "Delete" });
    opener.focus();
    let answer!: Promise<boolean>;
    act(() => {
      answer = confirm({ title: "Delete?" });
    });
    expect(opener).not.toHaveFocus();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await answer;
    expect(opener).toHaveFocus();
  });

  it("shows read-only, selected text with a single Close button", async () => {
    render(<ConfirmViewport />);
    let closed!: Promise<void>;
    act(() => {
      closed = showText("Copy this link", "Copying was refused.", "https://tuvo.app/s/abc");
    });
    const dialog = screen.getByRole("alertdialog", { name: "Copy this link" });
    const box = within(dialog).getByRole("textbox") as HTMLTextAreaElement;
    expect(box).toHaveAttribute("readonly");
    expect(box.value).toBe("https://tuvo.app/s/abc");
    expect(box.selectionStart).toBe(0);
    expect(box.selectionEnd).toBe(box.value.length);
    expect(
      within(dialog)
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["Close"]);
    fireEvent.click(within(dialog).getByRole("button", { name: "Close" }));
    await expect(closed).resolves.toBeUndefined();
  });
});
