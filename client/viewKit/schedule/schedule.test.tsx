import { QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { OptimisticPortsProvider, optimisticTaskServices } from "../../data/optimistic";
import { setupRun, type Run } from "../../data/optimistic/testing/harness";
import type { RecurrenceRule } from "../../protocol";
import { taskRecord } from "../../protocol/testing/records";
import { installFakeMedia } from "../../services/testing/fakeMedia";
import { NARROW_QUERY, TaskBadgeServicesProvider, TaskBadges } from "../../tasks";
import { DueTrigger } from "./DueTrigger";
import { SCHEDULE_PLACEHOLDER, SchedulePickerPanel } from "./SchedulePickerPanel";
import { SchedulePopover } from "./SchedulePopover";

// Wednesday 9 July 2025, 10:00 local time.
const NOW = new Date(2025, 6, 9, 10, 0);
const local = (day: number, h: number, m = 0, s = 0) =>
  new Date(2025, 6, day, h, m, s).toISOString();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
  installFakeMedia({ [NARROW_QUERY]: false, "(prefers-reduced-motion: reduce)": true });
});
afterEach(() => vi.useRealTimers());

const typed = () => screen.getByPlaceholderText(SCHEDULE_PLACEHOLDER);

describe("the schedule picker", () => {
  it("previews a typed date and sets it on Enter", async () => {
    const onPick = vi.fn();
    const onDone = vi.fn();
    render(<SchedulePickerPanel value={null} onPick={onPick} onDone={onDone} />);
    expect(document.activeElement).toBe(typed());
    const user = userEvent.setup();
    await user.type(typed(), "gibberish");
    expect(screen.getByRole("button", { name: "Couldn't read that date" })).toBeDisabled();
    await user.clear(typed());
    await user.type(typed(), "next friday 9am");
    expect(screen.getByRole("button", { name: "Set to Fri 9am" })).toBeEnabled();
    await user.keyboard("{Enter}");
    expect(onPick).toHaveBeenCalledWith(local(11, 9));
    expect(onDone).toHaveBeenCalledTimes(1);
  });

  it("a typed day without a time, a chip and the exact field", async () => {
    const onPick = vi.fn();
    render(<SchedulePickerPanel value={null} onPick={onPick} />);
    await userEvent.setup().type(typed(), "tomorrow");
    fireEvent.click(screen.getByRole("button", { name: "Set to Tomorrow" }));
    expect(onPick).toHaveBeenLastCalledWith(local(10, 23, 59, 59));
    fireEvent.click(screen.getByRole("button", { name: "This weekend" }));
    expect(onPick).toHaveBeenLastCalledWith(local(12, 23, 59, 59));
    expect(screen.getByRole("button", { name: "No date" })).toHaveAttribute("aria-pressed", "true");
    fireEvent.change(screen.getByLabelText("Or pick exactly"), {
      target: { value: "2025-07-20T08:15" },
    });
    expect(onPick).toHaveBeenLastCalledWith(local(20, 8, 15));
  });

  it("repeat presets apply without closing", () => {
    const onRecurrence = vi.fn();
    const onDone = vi.fn();
    const weekly: RecurrenceRule = { mode: "fixed", freq: "week", interval: 1 };
    const { rerender } = render(
      <SchedulePickerPanel
        value={null}
        onPick={vi.fn()}
        onDone={onDone}
        onRecurrence={onRecurrence}
      />,
    );
    expect(screen.getByRole("button", { name: "Never" })).toHaveAttribute("aria-pressed", "true");
    fireEvent.click(screen.getByRole("button", { name: "Weekly" }));
    expect(onRecurrence).toHaveBeenCalledWith(weekly);
    expect(onDone).not.toHaveBeenCalled();
    rerender(
      <SchedulePickerPanel
        value={null}
        onPick={vi.fn()}
        recurrence={weekly}
        onRecurrence={onRecurrence}
      />,
    );
    expect(screen.getByRole("button", { name: "Weekly" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("button", { name: "Never" })).toHaveAttribute("aria-pressed", "false");
  });

  it("the popover closes on Escape and when a date is picked", async () => {
    function Host() {
      const [open, setOpen] = useState(true);
      const [due, setDue] = useState<string | null>(null);
      return (
        <>
          <button type="button" ref={anchor}>
            anchor
          </button>
          <span data-testid="due">{due ?? "none"}</span>
          <SchedulePopover
            open={open}
            onClose={() => setOpen(false)}
            anchorRef={anchor}
            dueAt={due}
            onPickDue={setDue}
          />
        </>
      );
    }
    const anchor = { current: null as HTMLButtonElement | null };
    render(<Host />);
    expect(screen.getByRole("dialog", { name: "Schedule" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Weekly" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Today" }));
    expect(screen.getByTestId("due").textContent).toBe(local(9, 23, 59, 59));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it("the editor's due field clears without opening", () => {
    const onPick = vi.fn();
    render(<DueTrigger value={local(10, 15)} onPick={onPick} />);
    expect(screen.getByRole("button", { name: "Due date: Tomorrow 3pm" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Clear due date" }));
    expect(onPick).toHaveBeenCalledWith(null);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("the due badge with the picker", () => {
  let run: Run;
  afterEach(() => run.close());

  it("typing a date reschedules the task and the badge shows it at once", async () => {
    const task = taskRecord({ id: "t1", dueAt: local(10, 23, 59) });
    run = setupRun([task]);
    const release = run.service.hold((call) => call.method === "PATCH");
    const { container } = render(
      <QueryClientProvider client={run.client}>
        <OptimisticPortsProvider ports={run.ports}>
          <TaskBadgeServicesProvider value={{ ...optimisticTaskServices, SchedulePopover }}>
            <TaskBadges task={task} />
          </TaskBadgeServicesProvider>
        </OptimisticPortsProvider>
      </QueryClientProvider>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Tomorrow" }));
    const user = userEvent.setup();
    await user.type(typed(), "next friday 9am{Enter}");
    // Shown before the service has answered.
    await waitFor(() => expect(container.querySelector(".tuvo-due")?.textContent).toBe("Friday"));
    await waitFor(() =>
      expect(run.service.calls.find((c) => c.method === "PATCH")?.body).toEqual({
        dueAt: local(11, 9),
      }),
    );
    act(() => release());
  });
});
