import { configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, expect, test } from "vitest";
import { getToasts, resetToastsForTest } from "../../data/ports/testing";
import type { OrganizeSuggestion } from "../../protocol";
import {
  Fail,
  installTimeService,
  type TimeService,
} from "../../viewKit/timeTracking/testing/timeService";
import { renderWithTime } from "../../viewKit/timeTracking/testing/renderWithTime";
import OrganizePage from "./OrganizePage";

configure({ asyncUtilTimeout: 3000 });

const ids = (n: number) => Array.from({ length: n }, (_, i) => `t${i}`);
const group: OrganizeSuggestion = {
  id: "group:label:garden",
  kind: "group",
  title: "Group 12 loose tasks into a new list “Garden”",
  rationale: "They're labelled “garden” and sit in your Inbox or in no list.",
  tag: null,
  listName: "Garden",
  taskIds: ids(12),
  tasks: ids(5).map((id, i) => ({ id, title: `Plant ${i}`, listName: i === 0 ? "Inbox" : null })),
};
const tag: OrganizeSuggestion = {
  id: "tag:@phone",
  kind: "tag",
  title: "Tag 1 task @phone",
  rationale: "They start with “call”.",
  tag: "@phone",
  listName: null,
  taskIds: ["c1"],
  tasks: [{ id: "c1", title: "Call mum", listName: "Home" }],
};

let service: TimeService;
function start(suggestions: OrganizeSuggestion[]) {
  service = installTimeService({ "GET /api/organize/suggestions": { suggestions } });
  return renderWithTime(<OrganizePage />, "/organize");
}
const card = (title: string) => screen.getByRole("listitem", { name: title });

beforeEach(() => resetToastsForTest());

test("one card per suggestion with a preview of its tasks", async () => {
  start([group, tag]);
  await screen.findByRole("list", { name: "Suggestions" });
  expect(screen.getByText("2 suggestions")).toBeInTheDocument();
  const chips = within(within(card(group.title)).getByRole("list", { name: "Tasks" }));
  expect(chips.getAllByRole("listitem").map((li) => li.textContent)).toEqual([
    "Plant 0",
    "Plant 1",
    "Plant 2",
    "Plant 3",
    "Plant 4",
    "+7 more",
  ]);
  expect(within(card(group.title)).getByRole("button", { name: 'Create "Garden"' })).toBeTruthy();
  expect(within(card(tag.title)).getByRole("button", { name: "Add @phone" })).toBeTruthy();
});

test("'Not now' hides a card for as long as the page is open, and sends nothing", async () => {
  const user = userEvent.setup();
  start([group, tag]);
  await screen.findByRole("list", { name: "Suggestions" });
  await user.click(within(card(group.title)).getByRole("button", { name: "Not now" }));
  expect(screen.queryByRole("listitem", { name: group.title })).toBeNull();
  expect(screen.getByText("1 suggestion")).toBeInTheDocument();
  expect(service.calls.filter((c) => c.method === "POST")).toEqual([]);
});

test("applying sends the whole suggestion, hides it and says what changed", async () => {
  const user = userEvent.setup();
  start([tag]);
  service.answer("POST /api/organize/apply", { applied: 1 });
  await user.click(await screen.findByRole("button", { name: "Add @phone" }));
  await waitFor(() => expect(getToasts().map((t) => t.message)).toEqual(["Tagged 1 task @phone"]));
  expect(service.sent("POST /api/organize/apply")[0].body).toEqual({
    kind: "tag",
    tag: "@phone",
    listName: null,
    taskIds: ["c1"],
  });
  expect(screen.queryByRole("listitem", { name: tag.title })).toBeNull();
  expect(service.sent("GET /api/organize/suggestions").length).toBeGreaterThan(1);
});

test("a failed apply keeps the card with both buttons usable", async () => {
  const user = userEvent.setup();
  start([group]);
  service.answer("POST /api/organize/apply", new Fail(500, ""));
  await user.click(await screen.findByRole("button", { name: 'Create "Garden"' }));
  await waitFor(() =>
    expect(getToasts().map((t) => t.message)).toEqual(["Couldn't apply that suggestion."]),
  );
  expect(within(card(group.title)).getByRole("button", { name: 'Create "Garden"' })).toBeEnabled();
  expect(within(card(group.title)).getByRole("button", { name: "Not now" })).toBeEnabled();
});

test("says when there is nothing to tidy", async () => {
  start([]);
  expect(
    await screen.findByText("Nothing to tidy up — your tasks are already well organised. ✨"),
  ).toBeInTheDocument();
});
