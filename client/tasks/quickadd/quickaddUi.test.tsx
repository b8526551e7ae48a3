import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { QUICKADD_HINT_EVENT, QUICKADD_HINT_KEY, resetQuickAddHintForTests } from "./hintStore";
import { labelHue } from "../labelHue";
import { parseQuickAdd, removeChipFromTitle, type QuickAddCtx } from "./parseQuickAdd";
import { QuickAddChips } from "./QuickAddChips";
import { QuickAddHint } from "./QuickAddHint";
import { useQuickAddParse } from "./useQuickAddParse";

const CTX: QuickAddCtx = {
  lists: [{ id: "work", name: "Work" }],
  labels: [],
  now: new Date(2026, 6, 15, 10, 0),
};

function Composer({ initial }: { initial: string }) {
  const [text, setText] = useState(initial);
  const inputRef = useRef<HTMLInputElement>(null);
  const { parse } = useQuickAddParse(text, CTX);
  return (
    <div>
      <QuickAddChips
        chips={parse.chips}
        inputRef={inputRef}
        onRemove={(chip) => setText((t) => removeChipFromTitle(t, chip))}
      />
      <input
        aria-label="New task"
        ref={inputRef}
        value={text}
        onChange={(e) => setText(e.target.value)}
      />
      <QuickAddHint matched={parse.matched} />
    </div>
  );
}

describe("QuickAddChips", () => {
  it("shows a chip per token, each removable, and keeps the focus in the input", () => {
    render(<Composer initial="Email Sam tomorrow 3pm #work !p2 ~30m @ops" />);
    const input = screen.getByRole("textbox", { name: "New task" });
    expect(
      screen.getAllByRole("button", { name: /^Remove / }).map((b) => b.getAttribute("aria-label")),
    ).toEqual(["Remove Tomorrow 3pm", "Remove Work", "Remove P2", "Remove 30m", "Remove ops"]);
    // The priority chip shows the flag instead of icon and text.
    expect(screen.getByRole("img", { name: "P2 · Medium" })).toBeInTheDocument();
    expect(document.querySelector("[data-kind=label]")).toHaveStyle({
      "--label-hue": String(labelHue("ops")),
    });

    fireEvent.click(screen.getByRole("button", { name: "Remove Tomorrow 3pm" }));
    expect(input).toHaveValue("Email Sam #work !p2 ~30m @ops");
    expect(input).toHaveFocus();
    expect(screen.queryByRole("button", { name: "Remove Tomorrow 3pm" })).toBeNull();
  });
});

describe("QuickAddHint", () => {
  beforeEach(() => {
    localStorage.clear();
    resetQuickAddHintForTests();
  });
  afterEach(() => vi.restoreAllMocks());

  it("shows the tip until dismissed, and dismissal hides it in every composer", () => {
    const heard = vi.fn();
    window.addEventListener(QUICKADD_HINT_EVENT, heard);
    render(
      <>
        <QuickAddHint matched={false} />
        <QuickAddHint matched={false} />
      </>,
    );
    const tips = screen.getAllByText(/Type naturally —/);
    expect(tips).toHaveLength(2);
    expect(tips[0].textContent).toBe(
      "Type naturally — tomorrow 3pm, #list, @label, !p3, ~30m become chips.",
    );
    expect(tips[0].querySelectorAll("b")).toHaveLength(5);
    fireEvent.click(screen.getAllByRole("button", { name: "Dismiss tip" })[0]);
    expect(screen.queryByText(/Type naturally/)).toBeNull();
    expect(localStorage.getItem(QUICKADD_HINT_KEY)).toBe("1");
    expect(heard).toHaveBeenCalledTimes(1);
    window.removeEventListener(QUICKADD_HINT_EVENT, heard);
  });

  it("the first recognised token dismisses it for good", () => {
    render(<Composer initial="Buy milk" />);
    expect(screen.getByText(/Type naturally/)).toBeInTheDocument();
    fireEvent.change(screen.getByRole("textbox"), { target: { value: "Buy milk !p1" } });
    expect(screen.queryByText(/Type naturally/)).toBeNull();
    expect(localStorage.getItem(QUICKADD_HINT_KEY)).toBe("1");
    fireEvent.change(screen.getByRole("textbox"), { target: { value: "Buy milk" } });
    expect(screen.queryByText(/Type naturally/)).toBeNull();
  });

  it("stays hidden once stored, and when the store cannot be read", () => {
    localStorage.setItem(QUICKADD_HINT_KEY, "1");
    const { unmount } = render(<QuickAddHint matched={false} />);
    expect(screen.queryByText(/Type naturally/)).toBeNull();
    unmount();
    localStorage.clear();
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    render(<QuickAddHint matched={false} />);
    expect(screen.queryByText(/Type naturally/)).toBeNull();
  });
});

describe("useQuickAddParse", () => {
  it("parses for display and re-parses the current text at once for a create", () => {
    const { result, rerender } = renderHook(({ text }) => useQuickAddParse(text, CTX), {
      initialProps: { text: "Call Tom" },
    });
    expect(result.current.parse.cleanTitle).toBe("Call");
    rerender({ text: "Call Tom !p3" });
    expect(result.current.parse.fields.priority).toBe(3);
    const now = result.current.parseNow("Call Tom !p3 ~1h");
    expect(now).toEqual(parseQuickAdd("Call Tom !p3 ~1h", CTX));
  });

  it("keeps the same parse while text and context are unchanged", () => {
    const { result, rerender } = renderHook(({ text }) => useQuickAddParse(text, CTX), {
      initialProps: { text: "Call Tom" },
    });
    const first = result.current.parse;
    rerender({ text: "Call Tom" });
    expect(result.current.parse).toBe(first);
  });
});

it("a submit in the same moment as the last keystroke sees the new text", () => {
  const submitted: string[] = [];
  function Form() {
    const [text, setText] = useState("");
    const { parseNow } = useQuickAddParse(text, CTX);
    return (
      <form
        onSubmit={(e) => {
          e.preventDefault();
          submitted.push(parseNow(text).cleanTitle);
        }}
      >
        <input aria-label="t" value={text} onChange={(e) => setText(e.target.value)} />
      </form>
    );
  }
  render(<Form />);
  act(() => {
    fireEvent.change(screen.getByRole("textbox"), { target: { value: "Ship it tomorrow" } });
    fireEvent.submit(screen.getByRole("textbox"));
  });
  expect(submitted).toEqual(["Ship it"]);
});
