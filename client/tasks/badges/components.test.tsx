import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Task } from "../../protocol/records";
import { taskRecord } from "../../protocol/testing/records";
import { setSetting } from "../../services/settings";
import { installFakeMedia, setMedia } from "../../services/testing/fakeMedia";
import { Check, CELEBRATION_MS } from "./Check";
import { TaskBadges } from "./TaskBadges";
import { TaskDueCell } from "./TaskDueCell";
import { TimePrefix } from "./TimePrefix";
import {
  TaskBadgeServicesProvider,
  type DueSchedulePopoverProps,
  type TaskBadgeServices,
} from "./taskBadgeServices";
import { NARROW_QUERY } from "./useNarrowWindow";

function task(fields: Partial<Task> = {}): Task {
  return taskRecord({
    id: "t1",
    title: "Write report",
    position: 1,
    createdAt: "2026-07-01T00:00:00.000Z",
    updatedAt: "2026-07-01T00:00:00.000Z",
    ...fields,
  });
}

const localIso = (d: number, h = 12, mi = 0) => new Date(2026, 6, d, h, mi).toISOString();

describe("Check", () => {
  afterEach(() => vi.useRealTimers());

  it("names its state and runs the action without reaching the row", () => {
    const onToggle = vi.fn();
    const onRow = vi.fn();
    const { rerender } = render(
      <div onClick={onRow}>
        <Check done={false} onToggle={onToggle} />
      </div>,
    );
    const button = screen.getByRole("button", { name: "Mark as complete" });
    expect(button).toHaveAttribute("aria-pressed", "false");
    fireEvent.click(button);
    expect(onToggle).toHaveBeenCalledTimes(1);
    expect(onRow).not.toHaveBeenCalled();
    rerender(
      <div onClick={onRow}>
        <Check done onToggle={onToggle} />
      </div>,
    );
    expect(screen.getByRole("button", { name: "Mark as not complete" })).toHaveAttribute(
      "aria-pressed",
      "true",
    );
  });

  it("celebrates for 480 ms when it turns done", () => {
    vi.useFakeTimers();
    const { rerender } = render(<Check done={false} onToggle={() => {}} />);
    const button = screen.getByRole("button");
    expect(button).not.toHaveAttribute("data-celebrating");
    rerender(<Check done onToggle={() => {}} />);
    expect(button).toHaveAttribute("data-celebrating", "true");
    act(() => vi.advanceTimersByTime(CELEBRATION_MS - 1));
    expect(button).toHaveAttribute("data-celebrating", "true");
    act(() => vi.advanceTimersByTime(1));
    expect(button).not.toHaveAttribute("data-celebrating");
  });

  it("does not celebrate a task already done when first shown, nor a reopen", () => {
    const { rerender } = render(<Check done onToggle={() => {}} />);
    const button = screen.getByRole("button");
    expect(button).not.toHaveAttribute("data-celebrating");
    rerender(<Check done={false} onToggle={() => {}} />);
    expect(button).not.toHaveAttribute("data-celebrating");
  });
});

describe("TimePrefix", () => {
  afterEach(() => setSetting("showTimeEstimate", true));

  it("shows [1h30m] for 90 minutes while the setting is on", () => {
    const { container, rerender } = render(<TimePrefix task={{ effort: 90 }} />);
    expect(container.textContent).toBe("[1h30m]");
    act(() => setSetting("showTimeEstimate", false));
    expect(container.textContent).toBe("");
    act(() => setSetting("showTimeEstimate", true));
    rerender(<TimePrefix task={{ effort: null }} />);
    expect(container.textContent).toBe("");
  });
});

describe("TaskBadges", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2026, 6, 15, 15, 0));
  });
  afterEach(() => vi.useRealTimers());

  it("draws the badges in order", () => {
    const { container } = render(
      <TaskBadges
        task={task({
          effort: 90,
          isNextAction: true,
          priority: 2,
          contextTags: ["abc"],
          dueAt: localIso(15, 8),
          attachmentCount: 3,
          recurrence: { mode: "fixed", freq: "day", interval: 1 },
          subtaskCount: 2,
        })}
        showTime
        showSubtasks
      />,
    );
    const line = container.querySelector(".tuvo-badges")!;
    expect([...line.children].map((el) => el.textContent)).toEqual([
      "1h30m",
      "Next",
      "",
      "abc",
      "Today",
      "3",
      "1d",
      "2",
    ]);
    expect(screen.getByRole("img", { name: "P2 · Medium" })).toBeInTheDocument();
    expect(container.querySelector(".tuvo-label-pill")).toHaveStyle({ "--label-hue": "234" });
    expect(container.querySelector(".tuvo-due--overdue")).toBeNull();
  });

  it("draws nothing for a bare task, and no flag for priority 7", () => {
    const { container } = render(<TaskBadges task={task({ priority: 7 as never })} />);
    expect(container).toBeEmptyDOMElement();
  });

  it("styles an overdue date", () => {
    vi.setSystemTime(new Date(2026, 6, 16, 9, 0));
    const { container } = render(<TaskBadges task={task({ dueAt: localIso(15, 8) })} />);
    expect(container.querySelector(".tuvo-due--overdue")?.textContent).toBe("Yesterday");
  });

  it("with the schedule services, the due badge opens the popover and applies its choices", async () => {
    const reschedule = vi.fn();
    const update = vi.fn(() => true);
    let popover: DueSchedulePopoverProps | null = null;
    const services: TaskBadgeServices = {
      useShownDue: (_id, dueAt) => dueAt,
      useReschedule: () => reschedule,
      useTaskUpdate: () => update,
      SchedulePopover: (props) => {
        popover = props;
        return <div role="dialog" aria-label="Schedule" />;
      },
    };
    const onRow = vi.fn();
    render(
      <TaskBadgeServicesProvider value={services}>
        <div onClick={onRow}>
          <TaskBadges task={task({ dueAt: localIso(16) })} />
        </div>
      </TaskBadgeServicesProvider>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Tomorrow" }));
    expect(onRow).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog", { name: "Schedule" })).toBeInTheDocument();
    expect(popover!.dueAt).toBe(localIso(16));

    const next = localIso(20, 23, 59);
    act(() => popover!.onPickDue(next));
    expect(reschedule).toHaveBeenCalledWith("t1", { dueAt: next });
    const rule = { mode: "fixed", freq: "week", interval: 1 } as const;
    act(() => popover!.onChangeRepeat(rule));
    expect(update).toHaveBeenCalledWith("t1", { recurrence: rule }, "Couldn't change the repeat.");
    act(() => popover!.onClose());
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows an optimistic due date, also where there was none", () => {
    const override = new Map<string, string | null>([["t1", localIso(17)]]);
    const services: TaskBadgeServices = {
      useShownDue: (id, dueAt) => (override.has(id) ? override.get(id)! : dueAt),
    };
    const { container } = render(
      <TaskBadgeServicesProvider value={services}>
        <TaskBadges task={task({ dueAt: null })} />
      </TaskBadgeServicesProvider>,
    );
    expect(container.querySelector(".tuvo-due")?.textContent).toBe("Friday");
  });
});

describe("TaskDueCell", () => {
  beforeEach(() => {
    installFakeMedia({ [NARROW_QUERY]: false });
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2026, 6, 15, 10, 0));
  });
  afterEach(() => vi.useRealTimers());

  it("keeps an empty cell without a due date", () => {
    const { container } = render(<TaskDueCell task={task()} />);
    expect(container.querySelector(".tuvo-due-cell")).toBeEmptyDOMElement();
  });

  it("shows the friendly date, and the compact one in a narrow window", () => {
    const { container } = render(<TaskDueCell task={task({ dueAt: localIso(16) })} />);
    const cell = container.querySelector(".tuvo-due-cell")!;
    expect(cell.textContent).toBe("Tomorrow");
    act(() => setMedia(NARROW_QUERY, true));
    expect(cell.textContent).toBe("Tmrw");
  });
});
