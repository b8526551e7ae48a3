import { configure, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, beforeAll, beforeEach, describe, expect, test } from "vitest";
import { getToasts, resetToastsForTest } from "../../data/ports/testing";
import type { Dashboard, Task } from "../../protocol";
import { taskRecord } from "../../protocol/testing/records";
import { setSetting } from "../../services/settings";
import { listNode, localDay } from "../../viewKit/testing/listNodes";
import {
  Fail,
  installTimeService,
  type TimeService,
} from "../../viewKit/timeTracking/testing/timeService";
import { renderWithTime } from "../../viewKit/timeTracking/testing/renderWithTime";
import DashboardPage from "./DashboardPage";
import { reloadOverdueReviewForTest } from "./overdueReviewDismissal";
import { reloadWidgetMinimizedForTest } from "./widgetMinimized";

configure({ asyncUtilTimeout: 3000 });

const late = taskRecord({ id: "late", title: "Pay rent", dueAt: localDay(-3, 15, 30) });
const later = taskRecord({ id: "later", title: "Call Sam", dueAt: localDay(-22, 9) });
const todays = taskRecord({ id: "todays", title: "Write report", dueAt: localDay(0, 17) });

function record(fields: Partial<Dashboard> = {}): Dashboard {
  return {
    today: [todays],
    overdue: [late, later],
    nextActions: [],
    counts: { today: 1, overdue: 2, nextActions: 0, openTotal: 7, completedTotal: 4 },
    stuckProjects: [
      { listId: "p1", name: "Garden", reason: "No progress in 20 days", openCount: 3 },
    ],
    workByList: [
      { listId: "l1", name: "Work", total: 3, completed: 1 },
      { listId: "l2", name: "Empty", total: 0, completed: 0 },
    ],
    completionTrend: Array.from({ length: 14 }, (_, i) => ({
      date: `2026-07-${String(i + 1).padStart(2, "0")}`,
      completed: i === 12 ? 2 : i === 13 ? 0 : 1,
    })),
    ...fields,
  };
}

let service: TimeService;

function start(dashboard: Dashboard) {
  service = installTimeService({
    "GET /api/dashboard": dashboard,
    "GET /api/lists/tree": [listNode("l1", { name: "Work" })],
    "GET /api/calendar/accounts": { accounts: [] },
    "PATCH /api/tasks/late": ({ body }: { body: unknown }) => ({ ...late, ...(body as object) }),
    "PATCH /api/tasks/later": ({ body }: { body: unknown }) => ({ ...later, ...(body as object) }),
  });
  return renderWithTime(<DashboardPage />, "/dashboard");
}

const section = (name: string) => screen.getByRole("region", { name });
const titlesIn = (name: string) =>
  within(section(name))
    .queryAllByRole("listitem")
    .map((row) => row.textContent ?? "");

// jsdom lays out nothing: the section bodies the rows are drawn in get a height.
const clientHeight = Object.getOwnPropertyDescriptor(HTMLElement.prototype, "clientHeight");
beforeAll(() => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", {
    configurable: true,
    get(this: HTMLElement) {
      return this.hasAttribute("data-rows-scroller") ? 600 : 0;
    },
  });
});
afterAll(() => {
  if (clientHeight) Object.defineProperty(HTMLElement.prototype, "clientHeight", clientHeight);
});

beforeEach(() => {
  localStorage.clear();
  resetToastsForTest();
  reloadOverdueReviewForTest();
  reloadWidgetMinimizedForTest();
  setSetting("hiddenWorkspaceIds", []);
  setSetting("onboardingDismissed", true);
});

describe("the dashboard", () => {
  test("shows the service's figures and sections", async () => {
    setSetting("hiddenWorkspaceIds", ["w2", "w1"]);
    start(record());
    expect(screen.getByRole("heading", { name: "Dashboard", level: 1 })).toBeInTheDocument();
    await screen.findByRole("region", { name: "Today" });
    expect(service.sent("GET /api/dashboard")[0].query.get("hidden")).toBe("w1,w2");
    const figures = within(screen.getByRole("list", { name: "Figures" })).getAllByRole("listitem");
    expect(figures.map((f) => f.textContent)).toEqual([
      "1Today",
      "2Overdue",
      "0Next actions",
      "7Open",
    ]);
    expect(within(figures[0]).getByRole("link")).toHaveAttribute("href", "/filter/today");
    expect(within(figures[3]).queryByRole("link")).toBeNull();

    expect(within(section("Next actions")).getByText("No next actions flagged.")).toBeTruthy();
    expect(within(section("Stuck projects")).getByRole("link")).toHaveTextContent(
      "GardenNo progress in 20 days3 open",
    );
    const progress = within(section("Work by list")).getByRole("figure", {
      name: "Progress per list",
    });
    expect(progress).toHaveTextContent("Work: 1/3 done (33%); Empty: 0/0 done (0%)");
    expect(within(section("Completion")).getByRole("figure")).toHaveTextContent(
      "2026-07-13: 2, 2026-07-14: 0",
    );
    // The momentum strip: a quiet today keeps yesterday's streak.
    const momentum = screen.getByRole("region", { name: "Momentum" });
    expect(momentum).toHaveTextContent("0Completed today");
    expect(momentum).toHaveTextContent("13Day streak");
  });

  test("minimizing a section is remembered", async () => {
    const user = userEvent.setup();
    const first = start(record());
    await screen.findByRole("region", { name: "Overdue" });
    await user.click(within(section("Overdue")).getByRole("button", { name: /^Overdue/ }));
    expect(within(section("Overdue")).queryByRole("list")).toBeNull();
    expect(JSON.parse(localStorage.getItem("tasklist:widget-minimized") ?? "{}")).toEqual({
      "widget-overdue": true,
    });
    first.unmount();
    start(record());
    await screen.findByRole("region", { name: "Overdue" });
    expect(within(section("Overdue")).getByRole("button", { name: /^Overdue/ })).toHaveAttribute(
      "aria-expanded",
      "false",
    );
  });

  test("a body with more than it shows offers Show all, which does not minimize it", async () => {
    const user = userEvent.setup();
    const scrollHeight = Object.getOwnPropertyDescriptor(Element.prototype, "scrollHeight");
    Object.defineProperty(HTMLElement.prototype, "scrollHeight", {
      configurable: true,
      get(this: HTMLElement) {
        return this.hasAttribute("data-rows-scroller") ? 900 : 0;
      },
    });
    try {
      start(record());
      const overdue = await screen.findByRole("region", { name: "Overdue" });
      const expand = await within(overdue).findByRole("button", { name: "Expand Overdue" });
      await user.click(expand);
      expect(within(overdue).getByRole("button", { name: "Collapse Overdue" })).toBeTruthy();
      expect(within(overdue).getByRole("button", { name: /^Overdue/ })).toHaveAttribute(
        "aria-expanded",
        "true",
      );
      expect(localStorage.getItem("tasklist:widget-minimized")).toBeNull();
    } finally {
      delete (HTMLElement.prototype as { scrollHeight?: number }).scrollHeight;
      if (scrollHeight) Object.defineProperty(Element.prototype, "scrollHeight", scrollHeight);
    }
  });

  test("the first-run checklist until the basics are set up", async () => {
    const user = userEvent.setup();
    setSetting("onboardingDismissed", false);
    setSetting("focusTried", false);
    start(record());
    const card = await screen.findByRole("region", { name: "Get started with Tuvo" });
    // A list and a task exist; no focus session, no calendar, not installed in a browser.
    await waitFor(() => expect(card).toHaveTextContent("2 of 5 done"));
    expect(within(card).getByRole("link", { name: /Try Focus/ })).toHaveAttribute(
      "href",
      "/filter/next",
    );
    await user.click(within(card).getByRole("button", { name: "Dismiss" }));
    expect(screen.getByRole("region", { name: "Momentum" })).toBeInTheDocument();
  });
});

describe("the overdue review", () => {
  const review = () => screen.getByRole("region", { name: "Overdue review" });
  const row = (title: string) =>
    within(review())
      .getAllByRole("listitem")
      .find((r) => r.textContent?.includes(title)) as HTMLElement;

  test("moves one task to today, keeping its time of day", async () => {
    const user = userEvent.setup();
    start(record());
    await screen.findByRole("region", { name: "Overdue review" });
    expect(review()).toHaveTextContent("2 overdue tasks");
    expect(review()).toHaveTextContent("What would you like to do with them?");
    expect(row("Pay rent")).toHaveTextContent("3 days overdue");
    expect(row("Call Sam")).toHaveTextContent("3 weeks overdue");

    // The service moves it too: the refetch after the change agrees with what was shown.
    service.answer("PATCH /api/tasks/late", ({ body }: { body: unknown }) => {
      const moved = { ...late, ...(body as object) };
      service.answer("GET /api/dashboard", record({ today: [todays, moved], overdue: [later] }));
      return moved;
    });
    await user.click(within(row("Pay rent")).getByRole("button", { name: "Today" }));
    await waitFor(() => expect(review()).toHaveTextContent("1 overdue task"));
    expect(review()).toHaveTextContent("What would you like to do with it?");
    expect(titlesIn("Today").some((t) => t.includes("Pay rent"))).toBe(true);
    expect(titlesIn("Overdue").some((t) => t.includes("Pay rent"))).toBe(false);
    const [patch] = service.sent("PATCH /api/tasks/late");
    const due = new Date((patch.body as Task).dueAt ?? "");
    expect([due.getDate(), due.getHours(), due.getMinutes()]).toEqual([
      new Date().getDate(),
      15,
      30,
    ]);
    expect(service.sent("GET /api/dashboard").length).toBeGreaterThan(1);
  });

  test("a picked date is that day at 23:59:59; a failure puts the task back", async () => {
    start(record());
    await screen.findByRole("region", { name: "Overdue review" });
    service.answer("PATCH /api/tasks/later", new Fail(500, ""));
    fireEvent.click(within(row("Call Sam")).getByRole("button", { name: "Date" }));
    const input = within(row("Call Sam")).getByLabelText("New due date for Call Sam");
    const next = new Date();
    next.setDate(next.getDate() + 5);
    const day = `${next.getFullYear()}-${String(next.getMonth() + 1).padStart(2, "0")}-${String(next.getDate()).padStart(2, "0")}`;
    fireEvent.change(input, { target: { value: day } });
    const [patch] = service.sent("PATCH /api/tasks/later");
    const due = new Date((patch.body as Task).dueAt ?? "");
    expect([due.getHours(), due.getMinutes(), due.getSeconds()]).toEqual([23, 59, 59]);
    await waitFor(() =>
      expect(getToasts().map((t) => t.message)).toEqual(["Couldn't reschedule the task."]),
    );
    expect(row("Call Sam")).toBeTruthy();
  });

  test("doing all at once dismisses the review for today", async () => {
    const user = userEvent.setup();
    start(record());
    await screen.findByRole("region", { name: "Overdue review" });
    await user.click(within(review()).getByRole("button", { name: "Clear all due dates" }));
    expect(screen.queryByRole("region", { name: "Overdue review" })).toBeNull();
    expect(service.sent("PATCH /api/tasks/late")[0].body).toEqual({ dueAt: null });
    expect(service.sent("PATCH /api/tasks/later")[0].body).toEqual({ dueAt: null });
    expect(JSON.parse(localStorage.getItem("overdueReviewDismissed") ?? "null")).toMatch(
      /^\d{4}-\d{2}-\d{2}$/,
    );
  });

  test("'Not now' hides it for the day", async () => {
    const user = userEvent.setup();
    start(record());
    await screen.findByRole("region", { name: "Overdue review" });
    await user.click(screen.getByRole("button", { name: "Dismiss overdue review" }));
    expect(screen.queryByRole("region", { name: "Overdue review" })).toBeNull();
    expect(service.sent("PATCH /api/tasks/late")).toEqual([]);
  });
});
