import { configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, test } from "vitest";
import { getToasts, resetToastsForTest } from "../../data/ports/testing";
import type { PlanMyDay, ShutdownReview } from "../../protocol";
import { taskRecord } from "../../protocol/testing/records";
import { Fail, installTimeService, type TimeService } from "../timeTracking/testing/timeService";
import { renderWithTime } from "../timeTracking/testing/renderWithTime";
import { RitualButtons } from "./RitualButtons";

configure({ asyncUtilTimeout: 3000 });

const late = taskRecord({ id: "late", title: "Pay rent", effort: 30 });
const flagged = taskRecord({ id: "flag", title: "Draft memo", isNextAction: true });

function plan(fields: Partial<PlanMyDay["plan"]> = {}, extra: Partial<PlanMyDay> = {}): PlanMyDay {
  return {
    handoff: "Start with the invoice",
    candidates: { overdue: [late], today: [], nextActions: [flagged] },
    plan: {
      placements: [
        {
          taskId: "late",
          title: "Pay rent",
          start: "2027-01-04T09:00:00.000Z",
          whenLabel: "Today · 09:00–09:30",
          durationMinutes: 30,
          committed: false,
          reasons: ["Overdue", "30m estimate"],
        },
      ],
      placedCount: 1,
      committedCount: 0,
      freeMinutes: 250,
      ...fields,
    },
    ...extra,
  };
}

const review: ShutdownReview = {
  counts: { completed: 1, slipped: 1 },
  completed: [taskRecord({ id: "d", title: "Ship it", completedAt: "2027-01-03T10:00:00.000Z" })],
  slipped: [late],
  journalPrompt: "What went well today?",
};

let service: TimeService;
function start(answers: Record<string, unknown>) {
  service = installTimeService(answers);
  return renderWithTime(<RitualButtons />, "/calendar");
}
const dialog = (name: string) => screen.getByRole("dialog", { name });

beforeEach(() => resetToastsForTest());

describe("Plan my day", () => {
  test("shows the candidates, the hand-off and the blocks, and commits them", async () => {
    const user = userEvent.setup();
    start({ "POST /api/calendar/plan-day": plan() });
    await user.click(screen.getByRole("button", { name: "Plan day" }));
    const d = dialog("Plan my day");
    await within(d).findByText("Proposed plan · 1 placed · 4.2h free");
    expect(within(d).getByText("From last shutdown:").closest("p")).toHaveTextContent(
      "From last shutdown: Start with the invoice",
    );
    expect(within(d).getByRole("region", { name: "Overdue" })).toHaveTextContent("Overdue · 1");
    expect(within(d).queryByRole("region", { name: "Due today" })).toBeNull();
    expect(within(d).getByRole("region", { name: "Next actions" })).toHaveTextContent("Draft memo");
    expect(within(d).getByText("Today · 09:00–09:30 · 30m")).toBeInTheDocument();
    const [first] = service.sent("POST /api/calendar/plan-day");
    expect(first.body).toEqual({
      commit: false,
      horizonDays: 1,
      tzOffsetMinutes: 0 - new Date().getTimezoneOffset() || 0,
    });

    const committed = plan({
      placements: plan().plan.placements.map((p) => ({ ...p, committed: true })),
      placedCount: 0,
      committedCount: 1,
    });
    service.answer("POST /api/calendar/plan-day", committed);
    await user.click(within(d).getByRole("button", { name: "Commit plan (1)" }));
    await within(d).findByText("scheduled");
    expect(service.sent("POST /api/calendar/plan-day")[1].body).toMatchObject({ commit: true });
    expect(getToasts().map((t) => t.message)).toEqual(["Plan committed — 1 task scheduled."]);
    expect(within(d).getByRole("button", { name: "Commit plan" })).toBeDisabled();
  });

  test("with nothing to place, commit is disabled and the note says why", async () => {
    const user = userEvent.setup();
    start({
      "POST /api/calendar/plan-day": plan(
        { placements: [], placedCount: 0, note: "No free working time is left today." },
        { handoff: null, candidates: { overdue: [], today: [], nextActions: [] } },
      ),
    });
    await user.click(screen.getByRole("button", { name: "Plan day" }));
    const d = dialog("Plan my day");
    await within(d).findByText("No free working time is left today.");
    expect(within(d).getByText("Nothing overdue or due today — a clear runway. 🎯")).toBeTruthy();
    expect(within(d).getByRole("button", { name: "Commit plan" })).toBeDisabled();
  });

  test("a plan that cannot be read says so", async () => {
    const user = userEvent.setup();
    start({ "POST /api/calendar/plan-day": new Fail(500, "") });
    await user.click(screen.getByRole("button", { name: "Plan day" }));
    await within(dialog("Plan my day")).findByText("Couldn't load your plan.");
    expect(getToasts().map((t) => t.message)).toEqual(["Couldn't plan your day."]);
  });
});

describe("Shutdown & review", () => {
  test("saves the trimmed journal and hand-off and closes out", async () => {
    const user = userEvent.setup();
    start({ "GET /api/calendar/shutdown": review, "POST /api/calendar/shutdown/note": {} });
    await user.click(screen.getByRole("button", { name: "Shutdown" }));
    const d = dialog("Shutdown & review");
    const journal = await within(d).findByLabelText("What went well today?");
    expect(d).toHaveTextContent("1done today");
    expect(within(d).getByRole("region", { name: "Slipped (still open)" })).toHaveTextContent(
      "Pay rent",
    );
    await user.type(journal, "  Shipped it ");
    await user.type(within(d).getByLabelText("Hand-off for tomorrow (optional)"), "Invoice");
    await user.click(within(d).getByRole("button", { name: "Save & close out" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(service.sent("POST /api/calendar/shutdown/note")[0].body).toEqual({
      journal: "Shipped it",
      handoff: "Invoice",
    });
    expect(getToasts().map((t) => t.message)).toEqual(["Day closed out — journal saved."]);
  });

  test("an empty shutdown still closes out; a failed save stays open", async () => {
    const user = userEvent.setup();
    start({
      "GET /api/calendar/shutdown": review,
      "POST /api/calendar/shutdown/note": new Fail(500, ""),
    });
    await user.click(screen.getByRole("button", { name: "Shutdown" }));
    const d = dialog("Shutdown & review");
    await within(d).findByLabelText("What went well today?");
    await user.click(within(d).getByRole("button", { name: "Save & close out" }));
    await waitFor(() =>
      expect(getToasts().map((t) => t.message)).toEqual(["Couldn't save your shutdown note."]),
    );
    expect(dialog("Shutdown & review")).toBeInTheDocument();
    expect(service.sent("POST /api/calendar/shutdown/note")[0].body).toEqual({});

    service.answer("POST /api/calendar/shutdown/note", {});
    await user.click(within(d).getByRole("button", { name: "Save & close out" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });
});
