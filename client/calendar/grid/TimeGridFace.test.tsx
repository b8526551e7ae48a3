// The week grid over the data layer's task-service stand-in: blocks where their tasks start, and
// the keys that move, stretch and unschedule a focused block through the optimistic reschedule.

import { QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { OptimisticPortsProvider } from "../../data/optimistic";
import { setupRun, type Run } from "../../data/optimistic/testing/harness";
import { taskRecord } from "../../protocol/testing/records";
import TimeGridFace from "./TimeGridFace";

const local = (d: number, h: number, m = 0) => new Date(2026, 2, d, h, m).toISOString();

let run: Run;

beforeEach(() => {
  run = setupRun([
    taskRecord({ id: "t1", title: "Write report", startAt: local(10, 10), effort: null }),
    taskRecord({ id: "t2", title: "Call the bank", effort: 30 }),
  ]);
});
afterEach(() => run.close());

function Providers({ children }: { children?: ReactNode }) {
  return (
    <QueryClientProvider client={run.client}>
      <OptimisticPortsProvider ports={run.ports}>{children}</OptimisticPortsProvider>
    </QueryClientProvider>
  );
}

const patches = () => run.service.calls.filter((c) => c.method === "PATCH").map((c) => c.body);

async function showWeek() {
  render(
    <Providers>
      <TimeGridFace
        view="week"
        anchor={new Date(2026, 2, 10)}
        scheme="type"
        filter={null}
        onFilter={() => {}}
        hourHeight={52}
        showBacklog
      />
    </Providers>,
  );
  return screen.findByTitle(/^Write report — arrows move it/);
}

describe("the week grid", () => {
  it("draws a block where its task starts, as tall as its estimate (30 minutes without one)", async () => {
    const body = await showWeek();
    const block = body.closest<HTMLElement>(".cal-block")!;
    expect(block.closest(".cal-col")?.getAttribute("data-day")).toBe("2026-03-10");
    expect(block.style.top).toBe(`${10 * 52}px`);
    expect(block.style.height).toBe("26px");
    expect(body.textContent).toBe("10:00Write report");
    expect(screen.getByText("Call the bank").closest("[data-backlog-task]")).not.toBeNull();
  });

  it.each([
    ["ArrowDown", false, { startAt: local(10, 10, 15) }],
    ["ArrowRight", false, { startAt: local(11, 10) }],
    ["ArrowDown", true, { effort: 45 }],
    ["Delete", false, { startAt: null }],
  ])("%s (shift %s) on a focused block reschedules it to %o", async (key, shiftKey, patch) => {
    const body = await showWeek();
    act(() => body.focus());
    fireEvent.keyDown(body, { key, shiftKey });
    await waitFor(() => expect(patches()).toEqual([patch]));
    await waitFor(() => expect(run.service.tasks.get("t1")).toMatchObject(patch));
  });

  it("an unscheduled block leaves the grid for the backlog at once", async () => {
    const body = await showWeek();
    const release = run.service.hold((c) => c.method === "PATCH");
    fireEvent.keyDown(body, { key: "Backspace" });
    await waitFor(() =>
      expect(screen.getByText("Write report").closest("[data-backlog-task]")).not.toBeNull(),
    );
    expect(document.querySelector(".cal-backlog__head")?.textContent).toBe("Backlog · 2");
    expect(document.querySelector('[data-task-block="t1"]')).toBeNull();
    release();
    await waitFor(() => expect(run.service.tasks.get("t1")?.startAt).toBeNull());
  });
});
