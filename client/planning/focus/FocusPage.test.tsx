import { configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, test } from "vitest";
import type { FocusQueue, FocusTask, Recommendation, Workspace } from "../../protocol";
import { taskRecord } from "../../protocol/testing/records";
import { resetToastsForTest } from "../../data/ports/testing";
import { setSetting } from "../../services/settings";
import { listNode } from "../../viewKit/testing/listNodes";
import {
  installTimeService,
  type TimeService,
} from "../../viewKit/timeTracking/testing/timeService";
import { renderWithTime } from "../../viewKit/timeTracking/testing/renderWithTime";
import FocusPage from "./FocusPage";

configure({ asyncUtilTimeout: 3000 });

const focusTask = (id: string, fields: Partial<FocusTask> = {}): FocusTask => ({
  ...taskRecord({ id, title: `Task ${id}` }),
  listName: "Work",
  reasons: [],
  score: 0,
  ...fields,
});

const PERSONAL: Workspace = {
  id: "ws-me",
  name: "Personal Workspace",
  iconUrl: null,
  isPersonal: true,
  role: "owner",
  memberCount: 0,
  ownerEmail: null,
};

let service: TimeService;

function start(queue: FocusQueue, recommend?: (q: URLSearchParams) => Recommendation) {
  service = installTimeService({
    "GET /api/focus": queue,
    "GET /api/lists/tree": [listNode("l1", { name: "Work" })],
    "GET /api/workspaces": [PERSONAL],
    "GET /api/focus/now": ({ query }: { query: URLSearchParams }) =>
      recommend ? recommend(query) : { tasks: [], excludedByTime: 0, excludedByContext: 0 },
  });
  return renderWithTime(<FocusPage />, "/focus");
}

const rows = (name: string) => within(screen.getByRole("list", { name })).getAllByRole("listitem");

beforeEach(() => {
  resetToastsForTest();
  setSetting("hiddenWorkspaceIds", []);
});

describe("the Next Actions page", () => {
  test("shows the ranked queue with where each task lives and why it ranks there", async () => {
    const user = userEvent.setup();
    setSetting("hiddenWorkspaceIds", ["w2", "w1"]);
    start({
      tasks: [
        focusTask("a", { title: "Ship it", reasons: ["Due today", "High priority"], score: 94.6 }),
        focusTask("b", { title: "Loose end", listId: null, listName: null, effort: 30 }),
      ],
      blockedCount: 2,
    });
    expect(screen.getByRole("heading", { name: "Next Actions", level: 1 })).toBeInTheDocument();
    await waitFor(() => expect(rows("Next actions")).toHaveLength(2));
    expect(service.sent("GET /api/focus")[0].query.get("hidden")).toBe("w1,w2");
    expect(screen.getByText("2 tasks")).toBeInTheDocument();
    expect(screen.getByLabelText("2 blocked")).toBeInTheDocument();

    const [first, second] = rows("Next actions");
    expect(within(first).getByLabelText("Rank 1")).toBeInTheDocument();
    expect(first).toHaveTextContent("Work");
    expect(within(first).getByText("Due today")).toBeInTheDocument();
    expect(within(first).getByText("High priority")).toBeInTheDocument();
    expect(within(first).getByLabelText("Priority score 95")).toHaveTextContent("95");
    await waitFor(() =>
      expect(
        within(first).getByRole("img", { name: "Workspace: Personal Workspace" }),
      ).toBeTruthy(),
    );
    expect(second).toHaveTextContent("No list");

    await user.click(within(second).getByText("No list"));
    expect(screen.getByTestId("editor-task")).toHaveTextContent("b");
  });

  test("says when there is nothing to do", async () => {
    start({ tasks: [], blockedCount: 0 });
    expect(
      await screen.findByText("Nothing to prioritise — you're all caught up. 🎉"),
    ).toBeInTheDocument();
    expect(screen.getByText("0 tasks")).toBeInTheDocument();
    expect(screen.queryByText(/blocked/)).toBeNull();
  });

  test("starts a focus session on a task of the queue", async () => {
    const user = userEvent.setup();
    start({ tasks: [focusTask("a", { title: "Ship it" })], blockedCount: 0 });
    service.answer("POST /api/timer/start", () => {
      const timer = {
        taskId: "a",
        taskTitle: "Ship it",
        state: "running",
        startedAt: new Date().toISOString(),
        accumulatedSeconds: 0,
      };
      service.answer("GET /api/timer", timer);
      return timer;
    });
    const [row] = await waitFor(() => rows("Next actions"));
    await user.click(
      within(row).getByRole("button", { name: "Start a focus session on this task" }),
    );
    await within(row).findByRole("img", { name: "Focus session running" });
    expect(service.sent("POST /api/timer/start")[0].body).toEqual({ taskId: "a" });
  });
});

describe("the recommender", () => {
  test("asks only once a time or a context is given, and says what was set aside", async () => {
    const user = userEvent.setup();
    start({ tasks: [], blockedCount: 0 }, (query) =>
      query.get("minutes") === "30"
        ? {
            tasks: [
              focusTask("w", { title: "Water plants", reasons: ["Fits in 30 min", "Fits @home"] }),
            ],
            excludedByTime: 2,
            excludedByContext: 1,
          }
        : { tasks: [], excludedByTime: 1, excludedByContext: 0 },
    );
    const card = screen.getByRole("region", { name: "What should I do now?" });
    expect(card).toHaveTextContent("Tell me your time and context — I'll pick what fits.");
    expect(card).toHaveTextContent("Pick a time or context above to get a recommendation.");

    const context = within(card).getByRole("textbox", { name: "Context" });
    await user.type(context, ",, ,");
    expect(card).toHaveTextContent("Pick a time or context above to get a recommendation.");
    expect(within(card).queryByRole("button", { name: "Reset" })).toBeNull();

    await user.clear(context);
    await user.type(context, "@home");
    await waitFor(() =>
      expect(card).toHaveTextContent(
        "Nothing fits that right now — 1 task was too big or in another context.",
      ),
    );
    expect(service.sent("GET /api/focus/now").at(-1)?.query.get("contexts")).toBe("@home");

    await user.click(within(card).getByRole("radio", { name: "30 min" }));
    await waitFor(() => expect(rows("Recommended tasks")).toHaveLength(1));
    expect(card).toHaveTextContent("Set aside: 2 too long · 1 in another context.");
    const asked = service.sent("GET /api/focus/now").at(-1)?.query;
    expect([asked?.get("minutes"), asked?.get("contexts")]).toEqual(["30", "@home"]);

    await user.click(within(card).getByRole("button", { name: "Reset" }));
    expect(context).toHaveValue("");
    expect(card).toHaveTextContent("Pick a time or context above to get a recommendation.");
    expect(within(card).getByRole("radio", { name: "Any time" })).toBeChecked();
  });
});
