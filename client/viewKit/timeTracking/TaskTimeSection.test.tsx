import { act, configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import type { ActiveTimer, TaskTime, TimeEntry } from "../../protocol";
import { resetToastsForTest } from "../../data/ports/testing";
import { getToasts } from "../../services";
import { TaskTimeSection } from "./TaskTimeSection";
import { Fail, installTimeService, type TimeService } from "./testing/timeService";
import { renderWithTime } from "./testing/renderWithTime";

configure({ asyncUtilTimeout: 3000 });

const T0 = Date.parse("2026-05-01T09:00:00.000Z");
let now = T0;
let service: TimeService;

const entry = (id: string, over: Partial<TimeEntry> = {}): TimeEntry => ({
  id,
  taskId: "t1",
  taskTitle: "Write report",
  startedAt: new Date(T0 - 86_400_000).toISOString(),
  endedAt: new Date(T0 - 86_000_000).toISOString(),
  seconds: 45 * 60,
  source: "timer",
  ...over,
});

const time = (totalSeconds: number, estimateMinutes: number | null, entries: TimeEntry[] = []) =>
  ({ totalSeconds, estimateMinutes, entries }) satisfies TaskTime;

const running: ActiveTimer = {
  taskId: "t1",
  taskTitle: "Write report",
  state: "running",
  startedAt: new Date(T0).toISOString(),
  accumulatedSeconds: 0,
};

beforeEach(() => {
  resetToastsForTest();
  now = T0;
  vi.spyOn(Date, "now").mockImplementation(() => now);
});
afterEach(() => vi.restoreAllMocks());

const section = () => screen.getByRole("region", { name: "Time tracking" });

describe("a task's time section", () => {
  test("counts up while the timer runs on the task and compares with the estimate", async () => {
    service = installTimeService({
      "GET /api/timer": running,
      "GET /api/tasks/t1/time": time(60 * 60, 60, [
        { ...entry("open"), endedAt: null, seconds: 0 },
        entry("done"),
      ]),
    });
    renderWithTime(<TaskTimeSection taskId="t1" />);
    await waitFor(() => expect(within(section()).getByRole("timer")).toHaveTextContent("1:00:00"));
    expect(section()).toHaveTextContent("tracked · est. 1h");
    expect(section()).toHaveTextContent("on estimate");
    act(() => {
      now = T0 + 15 * 60_000;
      document.dispatchEvent(new Event("visibilitychange"));
    });
    expect(within(section()).getByRole("timer")).toHaveTextContent("1:15:00");
    expect(section()).toHaveTextContent("15m over estimate");
    expect(
      within(section()).getByRole("meter", { name: "125% of the estimate" }),
    ).toBeInTheDocument();

    const rows = within(section()).getAllByRole("listitem");
    expect(rows[0]).toHaveTextContent("running…");
    expect(within(rows[0]).queryByRole("button", { name: "Delete entry" })).toBeNull();
    expect(rows[1]).toHaveTextContent("45m");
    expect(within(rows[1]).getByRole("button", { name: "Delete entry" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Stop" })).toBeInTheDocument();
  });

  test("starts the timer on the task and stops it", async () => {
    const user = userEvent.setup();
    service = installTimeService({ "GET /api/tasks/t1/time": time(0, null) });
    service.answer("POST /api/timer/start", running);
    renderWithTime(<TaskTimeSection taskId="t1" />);
    expect(await within(section()).findByRole("timer")).toHaveTextContent("0:00");
    await user.click(screen.getByRole("button", { name: "Start timer" }));
    await screen.findByRole("button", { name: "Stop" });
    expect(service.sent("POST /api/timer/start")[0].body).toEqual({ taskId: "t1" });

    service.answer("POST /api/timer/stop", entry("e1", { seconds: 300 }));
    service.answer("GET /api/tasks/t1/time", time(300, null, [entry("e1", { seconds: 300 })]));
    await user.click(screen.getByRole("button", { name: "Stop" }));
    await screen.findByRole("button", { name: "Start timer" });
    await waitFor(() => expect(within(section()).getByRole("timer")).toHaveTextContent("5:00"));
  });

  test("logs positive minutes only, clearing the field first", async () => {
    const user = userEvent.setup();
    service = installTimeService({ "GET /api/tasks/t1/time": time(0, 30) });
    const logged = time(25 * 60, 30, [entry("m", { source: "manual", seconds: 1500 })]);
    service.answer("POST /api/tasks/t1/time", () => {
      service.answer("GET /api/tasks/t1/time", logged);
      return logged;
    });
    renderWithTime(<TaskTimeSection taskId="t1" />);
    const field = await screen.findByRole("spinbutton", { name: "Log minutes worked" });
    expect(screen.getByRole("button", { name: "Log" })).toBeDisabled();
    for (const bad of ["0", "-4"]) {
      await user.clear(field);
      await user.type(field, `${bad}{Enter}`);
    }
    expect(service.sent("POST /api/tasks/t1/time")).toHaveLength(0);

    await user.clear(field);
    await user.type(field, "25{Enter}");
    expect(field).toHaveValue(null);
    await waitFor(() => expect(within(section()).getByRole("timer")).toHaveTextContent("25:00"));
    expect(service.sent("POST /api/tasks/t1/time")[0].body).toEqual({ minutes: 25 });
    expect(within(section()).getByRole("img", { name: "Logged" })).toBeInTheDocument();
  });

  test("failures toast their texts", async () => {
    const user = userEvent.setup();
    service = installTimeService({ "GET /api/tasks/t1/time": time(2700, null, [entry("e1")]) });
    service.answer("POST /api/tasks/t1/time", new Fail(500));
    service.answer("DELETE /api/time-entries/e1", new Fail(500));
    service.answer("POST /api/timer/start", new Fail(500));
    renderWithTime(<TaskTimeSection taskId="t1" />);
    await user.type(await screen.findByRole("spinbutton"), "10{Enter}");
    await user.click(await screen.findByRole("button", { name: "Delete entry" }));
    await user.click(screen.getByRole("button", { name: "Start timer" }));
    await waitFor(() =>
      expect(getToasts().map((t) => t.message)).toEqual(
        expect.arrayContaining([
          "Couldn't log time.",
          "Couldn't delete the entry.",
          "Couldn't start the timer.",
        ]),
      ),
    );
  });
});
