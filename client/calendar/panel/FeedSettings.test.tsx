// The settings section's save: what it sends, and the checks before it sends anything.

import { QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { getToasts } from "../../services";
import { setupRun, type Run } from "../../data/optimistic/testing/harness";
import { FEED_LABEL, FeedSettings } from "./FeedSettings";

let run: Run;
beforeEach(() => {
  run = setupRun();
});
afterEach(() => run.close());

const prefs = {
  calendarFeedUrl: "https://calendar.example.com/basic.ics",
  workdayStartMin: 480,
  workdayEndMin: 1020,
  tzOffsetMinutes: 60,
  hasFeed: true,
};

function show() {
  const onSaved = vi.fn();
  render(
    <QueryClientProvider client={run.client}>
      <FeedSettings
        prefs={prefs}
        includeWeekends={false}
        onIncludeWeekends={() => {}}
        onCancel={() => {}}
        onSaved={onSaved}
      />
    </QueryClientProvider>,
  );
  return onSaved;
}

const sent = () => run.service.calls.filter((c) => c.method === "PUT").map((c) => c.body);

describe("the calendar settings section", () => {
  it("is filled from the prefs", () => {
    show();
    expect(screen.getByLabelText(FEED_LABEL)).toHaveProperty("value", prefs.calendarFeedUrl);
    expect(screen.getByLabelText("Workday starts")).toHaveProperty("value", "08:00");
    expect(screen.getByLabelText("Workday ends")).toHaveProperty("value", "17:00");
  });

  it("sends an address of only spaces as null, with both times and the offset", async () => {
    show();
    fireEvent.change(screen.getByLabelText(FEED_LABEL), { target: { value: "   " } });
    fireEvent.change(screen.getByLabelText("Workday ends"), { target: { value: "18:30" } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(sent()).toHaveLength(1));
    expect(sent()[0]).toEqual({
      calendarFeedUrl: null,
      workdayStartMin: 480,
      workdayEndMin: 1110,
      tzOffsetMinutes: -new Date().getTimezoneOffset() || 0,
    });
  });

  it("a time that is not HH:MM is refused before anything is sent", async () => {
    const onSaved = show();
    fireEvent.change(screen.getByLabelText("Workday starts"), { target: { value: "9am" } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() =>
      expect(getToasts().map((t) => t.message)).toEqual(["Enter the workday times as HH:MM."]),
    );
    expect(sent()).toEqual([]);
    expect(onSaved).not.toHaveBeenCalled();
  });
});
