import { act, configure, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import type { ActiveTimer, TaskTime, TimeEntry } from "../../protocol";
import { getToasts } from "../../services";
import { resetToastsForTest } from "../../data/ports/testing";
import { getSetting, setSetting } from "../../services/settings";
import { FocusTimerBar } from "./FocusTimerBar";
import { Fail, installTimeService, type TimeService } from "./testing/timeService";
import { renderWithTime } from "./testing/renderWithTime";

configure({ asyncUtilTimeout: 3000 });

const T0 = Date.parse("2026-05-01T09:00:00.000Z");

const timer = (over: Partial<ActiveTimer> = {}): ActiveTimer => ({
  taskId: "t1",
  taskTitle: "Write report",
  state: "running",
  startedAt: new Date(T0).toISOString(),
  accumulatedSeconds: 0,
  ...over,
});

const entry = (seconds: number): TimeEntry => ({
  id: "e1",
  taskId: "t1",
  taskTitle: "Write report",
  startedAt: new Date(T0).toISOString(),
  endedAt: new Date(T0 + seconds * 1000).toISOString(),
  seconds,
  source: "timer",
});

const taskTime = (totalSeconds: number, estimateMinutes: number | null): TaskTime => ({
  totalSeconds,
  estimateMinutes,
  entries: [],
});

let service: TimeService;
let now = T0;

beforeEach(() => {
  resetToastsForTest();
  now = T0;
  vi.spyOn(Date, "now").mockImplementation(() => now);
});
afterEach(() => vi.restoreAllMocks());

const bar = () => screen.getByRole("region", { name: "Focus timer" });
const clock = () => within(bar()).getByRole("timer");

/** Stopping answers `stopped`; afterwards the service has no session. */
function stopsWith(stopped: TimeEntry | null | Fail, time: TaskTime | Fail) {
  service.answer("POST /api/timer/stop", () => {
    if (!(stopped instanceof Fail)) service.answer("GET /api/timer", null);
    return stopped;
  });
  service.answer("GET /api/tasks/t1/time", time);
}

describe("the focus timer bar", () => {
  test("paused with 125 banked seconds it shows 2:05 and stays; resumed it counts on", async () => {
    service = installTimeService({
      "GET /api/timer": timer({ state: "paused", accumulatedSeconds: 125 }),
    });
    renderWithTime(<FocusTimerBar />);
    await waitFor(() => expect(clock()).toHaveTextContent("2:05"));
    expect(within(bar()).getByRole("button", { name: "Write report" })).toBeInTheDocument();
    act(() => {
      now = T0 + 3_600_000;
      document.dispatchEvent(new Event("visibilitychange"));
    });
    expect(clock()).toHaveTextContent("2:05");

    service.answer(
      "POST /api/timer/resume",
      timer({ startedAt: new Date(now).toISOString(), accumulatedSeconds: 125 }),
    );
    await userEvent.click(screen.getByRole("button", { name: "Resume timer" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Pause timer" })).toBeEnabled());
    expect(clock()).toHaveTextContent("2:05");
    act(() => {
      now += 61_000;
      document.dispatchEvent(new Event("visibilitychange"));
    });
    expect(clock()).toHaveTextContent("3:06");
  });

  test("a window asleep for an hour shows the hour when it wakes", async () => {
    service = installTimeService({ "GET /api/timer": timer({ accumulatedSeconds: 5 }) });
    renderWithTime(<FocusTimerBar />);
    await waitFor(() => expect(clock()).toHaveTextContent("0:05"));
    act(() => {
      now = T0 + 3_600_000;
      document.dispatchEvent(new Event("visibilitychange"));
    });
    expect(clock()).toHaveTextContent("1:00:05");
  });

  test("the first session seen ticks the focusTried setting", async () => {
    setSetting("focusTried", false);
    service = installTimeService({ "GET /api/timer": timer() });
    renderWithTime(<FocusTimerBar />);
    await screen.findByRole("region", { name: "Focus timer" });
    await waitFor(() => expect(getSetting("focusTried")).toBe(true));
  });

  test("a stop shows the recap of 45 minutes against a plan of 30", async () => {
    const user = userEvent.setup();
    service = installTimeService({ "GET /api/timer": timer() });
    stopsWith(entry(25 * 60), taskTime(45 * 60, 30));
    renderWithTime(<FocusTimerBar />);
    await user.click(await screen.findByRole("button", { name: "Stop timer" }));
    const recap = await screen.findByRole("region", { name: "Focus session recap" });
    expect(recap).toHaveTextContent("25m this session");
    expect(recap).toHaveTextContent("45m tracked · planned 30m");
    expect(recap).toHaveTextContent("15m over plan");
    expect(within(recap).getByRole("meter", { name: "150% of the plan" })).toHaveAttribute(
      "aria-valuenow",
      "100",
    );
    expect(screen.queryByRole("region", { name: "Focus timer" })).toBeNull();

    await user.click(within(recap).getByRole("button", { name: "Write report" }));
    expect(screen.getByTestId("editor-task")).toHaveTextContent("t1");
    expect(screen.queryByRole("region", { name: "Focus session recap" })).toBeNull();
  });

  test("a stop that answers null shows 0s; a failed time read still shows the session", async () => {
    const user = userEvent.setup();
    service = installTimeService({ "GET /api/timer": timer() });
    stopsWith(null, taskTime(0, null));
    const { unmount } = renderWithTime(<FocusTimerBar />);
    await user.click(await screen.findByRole("button", { name: "Stop timer" }));
    const recap = await screen.findByRole("region", { name: "Focus session recap" });
    expect(recap).toHaveTextContent("0s this session");
    expect(recap).toHaveTextContent("No estimate set — add one to compare against next time.");
    await user.click(within(recap).getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByRole("region", { name: "Focus session recap" })).toBeNull();
    unmount();

    service = installTimeService({ "GET /api/timer": timer() });
    stopsWith(entry(90), new Fail(503));
    renderWithTime(<FocusTimerBar />);
    await user.click(await screen.findByRole("button", { name: "Stop timer" }));
    const second = await screen.findByRole("region", { name: "Focus session recap" });
    expect(second).toHaveTextContent("2m this session · 2m tracked");
  });

  test("a failed action toasts and leaves the bar as it was", async () => {
    const user = userEvent.setup();
    service = installTimeService({ "GET /api/timer": timer() });
    stopsWith(new Fail(500), taskTime(0, null));
    service.answer("POST /api/timer/pause", new Fail(500, "The timer is busy."));
    renderWithTime(<FocusTimerBar />);
    await user.click(await screen.findByRole("button", { name: "Stop timer" }));
    await waitFor(() =>
      expect(getToasts().map((t) => t.message)).toContain("Couldn't stop the timer."),
    );
    await user.click(screen.getByRole("button", { name: "Pause timer" }));
    await waitFor(() => expect(getToasts().map((t) => t.message)).toContain("The timer is busy."));
    expect(bar()).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Pause timer" })).toBeEnabled();
    expect(screen.queryByRole("region", { name: "Focus session recap" })).toBeNull();
  });

  test("focus mode covers the window until the background or Escape closes it", async () => {
    const user = userEvent.setup();
    service = installTimeService({ "GET /api/timer": timer({ accumulatedSeconds: 61 }) });
    const { client } = renderWithTime(<FocusTimerBar />);
    await user.click(await screen.findByRole("button", { name: "Enter focus mode" }));
    const overlay = screen.getByRole("dialog", { name: "Focus mode" });
    expect(overlay).toHaveTextContent("In focus");
    expect(within(overlay).getByRole("timer")).toHaveTextContent("1:01");
    expect(overlay).toHaveTextContent("Tap anywhere or press Esc to leave focus");

    await user.click(within(overlay).getByRole("timer"));
    expect(screen.getByRole("dialog", { name: "Focus mode" })).toBeInTheDocument();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog", { name: "Focus mode" })).toBeNull();

    await user.click(screen.getByRole("button", { name: "Enter focus mode" }));
    fireEvent.click(screen.getByRole("dialog", { name: "Focus mode" }));
    expect(screen.queryByRole("dialog", { name: "Focus mode" })).toBeNull();

    await user.click(screen.getByRole("button", { name: "Enter focus mode" }));
    act(() => client.setQueryData(["activeTimer"], null));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Focus mode" })).toBeNull());
  });
});
