import { act, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter, useNavigate, type NavigateFunction } from "react-router";
import {
  FocusExitPill,
  FocusModeProvider,
  isFocusEligible,
  useFocusMode,
  type FocusModeState,
} from "./focusMode";

let focus: FocusModeState;
let navigate: NavigateFunction;

function Probe() {
  focus = useFocusMode();
  navigate = useNavigate();
  return <FocusExitPill />;
}

function mount(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <FocusModeProvider>
        <Probe />
      </FocusModeProvider>
    </MemoryRouter>,
  );
}

describe("focus mode", () => {
  test.each([
    ["/filter/today", true],
    ["/filter/next", true],
    ["/filter/next/", true],
    ["/filter/overdue", false],
    ["/dashboard", false],
  ])("%s eligible: %s", (path, expected) => {
    expect(isFocusEligible(path)).toBe(expected);
  });

  test("starts off; turns on only where offered", () => {
    mount("/dashboard");
    expect(focus.active).toBe(false);
    act(() => focus.set(true));
    expect(focus.active).toBe(false);
    act(() => void navigate("/filter/today"));
    act(() => focus.toggle());
    expect(focus.active).toBe(true);
  });

  test("the pill and Escape turn it off; leaving the path does too", () => {
    mount("/filter/today");
    act(() => focus.set(true));
    fireEvent.click(screen.getByRole("button", { name: "Exit focus mode" }));
    expect(focus.active).toBe(false);

    act(() => focus.set(true));
    fireEvent.keyDown(document, { key: "Escape" });
    expect(focus.active).toBe(false);

    act(() => focus.set(true));
    act(() => void navigate("/filter/next"));
    expect(focus.active).toBe(true);
    act(() => void navigate("/calendar"));
    expect(focus.active).toBe(false);
    act(() => void navigate("/filter/today"));
    expect(focus.active).toBe(false);
  });
});
