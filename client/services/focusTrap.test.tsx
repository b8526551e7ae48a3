import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { overlayDepth } from "./overlays";
import { useFocusTrap } from "./focusTrap";

function Trap({ onEscape, autoFocus }: { onEscape?: () => void; autoFocus?: boolean }) {
  const ref = useFocusTrap<HTMLDivElement>({ onEscape, autoFocus });
  return (
    <div ref={ref} role="dialog" aria-label="Trap">
      <button>first</button>
      <button hidden>hidden</button>
      <button disabled>disabled</button>
      <input aria-label="middle" />
      <button>last</button>
    </div>
  );
}

function Page({ onEscape, autoFocus }: { onEscape?: () => void; autoFocus?: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button onClick={() => setOpen(true)}>opener</button>
      <button onClick={() => setOpen(false)}>closer</button>
      {open && <Trap onEscape={onEscape} autoFocus={autoFocus} />}
    </>
  );
}

const tab = (shiftKey = false) =>
  fireEvent.keyDown(document.activeElement ?? document.body, { key: "Tab", shiftKey });

describe("useFocusTrap", () => {
  it("focuses the first control on open and returns focus on close", () => {
    render(<Page />);
    const opener = screen.getByText("opener");
    opener.focus();
    fireEvent.click(opener);
    expect(screen.getByText("first")).toHaveFocus();
    act(() => screen.getByText("closer").click());
    expect(opener).toHaveFocus();
  });

  it("cycles Tab and Shift+Tab among visible, enabled controls", () => {
    render(<Page />);
    fireEvent.click(screen.getByText("opener"));
    screen.getByText("last").focus();
    tab();
    expect(screen.getByText("first")).toHaveFocus();
    tab(true);
    expect(screen.getByText("last")).toHaveFocus();
  });

  it("takes back focus that code moves to the page behind, to where it was", () => {
    render(<Page />);
    fireEvent.click(screen.getByText("opener"));
    const middle = screen.getByRole("textbox", { name: "middle" });
    middle.focus();
    act(() => screen.getByText("opener").focus()); // e.g. a drag handle given its focus back late
    expect(middle).toHaveFocus();
  });

  it("leaves focus alone in layers above the dialog", () => {
    render(
      <>
        <Page />
        <div data-ui-layer="">
          <button>in a popover</button>
        </div>
      </>,
    );
    fireEvent.click(screen.getByText("opener"));
    const above = screen.getByText("in a popover");
    act(() => above.focus());
    expect(above).toHaveFocus();
  });

  it("leaves Tab alone between inner controls", () => {
    render(<Page />);
    fireEvent.click(screen.getByText("opener"));
    const event = new KeyboardEvent("keydown", { key: "Tab", bubbles: true, cancelable: true });
    screen.getByText("first").dispatchEvent(event);
    expect(event.defaultPrevented).toBe(false);
  });

  it("brings focus back in when it escaped the dialog", () => {
    render(<Page />);
    fireEvent.click(screen.getByText("opener"));
    screen.getByText("opener").focus();
    tab();
    expect(screen.getByText("first")).toHaveFocus();
  });

  it("does not move focus when autoFocus is off", () => {
    render(<Page autoFocus={false} />);
    const opener = screen.getByText("opener");
    opener.focus();
    fireEvent.click(opener);
    expect(opener).toHaveFocus();
  });

  it("joins the overlay stack only when onEscape is given", () => {
    const before = overlayDepth();
    const onEscape = vi.fn();
    const { unmount } = render(<Page onEscape={onEscape} />);
    fireEvent.click(screen.getByText("opener"));
    expect(overlayDepth()).toBe(before + 1);
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(onEscape).toHaveBeenCalledTimes(1);
    unmount();

    render(<Page />);
    fireEvent.click(screen.getAllByText("opener")[0]);
    expect(overlayDepth()).toBe(before);
  });
});
