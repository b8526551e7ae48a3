import { configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, test } from "vitest";
import type { TimeEntry, TimeStats } from "../../protocol";
import { installTimeService } from "../../viewKit/timeTracking/testing/timeService";
import { renderWithTime } from "../../viewKit/timeTracking/testing/renderWithTime";
import TimePage from "./TimePage";

configure({ asyncUtilTimeout: 3000 });

const entry = (id: string, over: Partial<TimeEntry> = {}): TimeEntry => ({
  id,
  taskId: `task-${id}`,
  taskTitle: `Task ${id}`,
  startedAt: "2026-04-30T09:00:00.000Z",
  endedAt: "2026-04-30T09:45:00.000Z",
  seconds: 45 * 60,
  source: "timer",
  ...over,
});

const EMPTY: TimeStats = {
  totalSeconds: 0,
  trackedTaskCount: 0,
  entryCount: 0,
  estimateBias: null,
  comparisons: [],
  recent: [],
  days: [],
};

function start(stats: TimeStats) {
  installTimeService({ "GET /api/time/stats": stats });
  return renderWithTime(<TimePage />, "/time");
}

describe("the Time page", () => {
  test("invites tracking while there is nothing", async () => {
    start(EMPTY);
    expect(screen.getByRole("heading", { name: "Time", level: 1 })).toBeInTheDocument();
    expect(await screen.findByText("No time tracked yet")).toBeInTheDocument();
    expect(screen.getByText("No time tracked yet").parentElement).toHaveTextContent(
      "Open a task and hit “Start timer”, or log minutes you’ve already worked.",
    );
  });

  test("shows the figures, the bias, both charts and the recent entries", async () => {
    const user = userEvent.setup();
    start({
      totalSeconds: 3900,
      trackedTaskCount: 2,
      entryCount: 3,
      estimateBias: { ratio: 1.5, taskCount: 2, totalEstimateMinutes: 40, totalActualMinutes: 60 },
      comparisons: [
        {
          taskId: "a",
          taskTitle: "Draft",
          estimateMinutes: 30,
          actualSeconds: 45 * 60,
          completed: true,
        },
        {
          taskId: "b",
          taskTitle: "Review",
          estimateMinutes: 10,
          actualSeconds: 15 * 60,
          completed: false,
        },
      ],
      recent: [
        entry("run", { endedAt: null, seconds: 60 }),
        entry("log", { source: "manual", seconds: 300 }),
      ],
      days: [
        { date: "2026-04-29", seconds: 0 },
        { date: "2026-04-30", seconds: 3900 },
      ],
    });
    expect(await screen.findByText("1h 5m")).toBeInTheDocument();
    expect(screen.getByText("total tracked")).toBeInTheDocument();
    expect(screen.getByText("tasks tracked").previousSibling).toHaveTextContent("2");
    expect(screen.getByText("sessions").previousSibling).toHaveTextContent("3");

    const bias = screen.getByRole("region", { name: "Estimate accuracy" });
    expect(bias).toHaveTextContent("You under-estimate by about 50% on average.");
    expect(bias).toHaveTextContent(
      "Across 2 tasks: estimated 40m, actually took 1h. Pad your estimates to plan a realistic workload.",
    );

    const chart = screen.getByRole("figure", { name: "Estimate vs. actual" });
    expect(chart).toHaveTextContent("Draft: est 30m, actual 45m (over)");
    await user.click(within(chart).getByRole("button", { name: "Review" }));
    expect(screen.getByTestId("editor-task")).toHaveTextContent("b");
    expect(screen.getByRole("figure", { name: "Tracked per day" })).toHaveTextContent(
      "1h 5m tracked over the last 2 days",
    );

    const recent = within(screen.getByRole("list", { name: "Recent activity" })).getAllByRole(
      "listitem",
    );
    expect(recent[0]).toHaveTextContent("running…");
    expect(within(recent[1]).getByRole("img", { name: "Logged" })).toBeInTheDocument();
    expect(recent[1]).toHaveTextContent("5m");
    await user.click(within(recent[1]).getByRole("button", { name: "Task log" }));
    await waitFor(() => expect(screen.getByTestId("editor-task")).toHaveTextContent("task-log"));
  });

  test("says the estimates are spot on within 10%", async () => {
    start({
      ...EMPTY,
      totalSeconds: 600,
      trackedTaskCount: 1,
      entryCount: 1,
      estimateBias: { ratio: 1.09, taskCount: 1, totalEstimateMinutes: 10, totalActualMinutes: 11 },
      recent: [entry("x")],
    });
    const bias = await screen.findByRole("region", { name: "Estimate accuracy" });
    expect(bias).toHaveTextContent("Your estimates are spot on — within 10% of reality.");
    expect(within(bias).getByText("spot on").tagName).toBe("STRONG");
    expect(bias).toHaveTextContent("Across 1 task: estimated 10m, actually took 11m.");
    expect(screen.queryByRole("figure", { name: "Estimate vs. actual" })).toBeNull();
  });
});
