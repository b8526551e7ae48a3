// Goals in Chromium against the real service, as a new user tries them: an OKR with a key result
// of each kind (a number, two linked tasks, a linked list), whose progress moves at once when a
// value is typed, a linked task is completed elsewhere, and tasks are completed in and moved into
// the linked list — with each request held back, so what shows is the device's own — and the
// same after a reload, from the service. Then the health as the clock runs over the timeline,
// archive and restore, and pictures of the page in light and dark.
import { test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { saveScreenshot, settled } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import { api, row, signUp, uniqueEmail } from "./list-steps.mjs";
import {
  addKeyResult,
  createGoal,
  dayField,
  detail,
  goalStatus,
  holdRequests,
  keyResult,
  keyResultStatus,
  ringName,
  ringShows,
} from "./goals-steps.mjs";

const run = serviceWithFreshBrowsers();
const { skip } = run;

const DAY = 86_400_000;
/** Moves to `path` inside the running interface (what a link does), keeping its state. */
async function navigate(page, path) {
  await page.evaluate((to) => {
    history.pushState({}, "", to);
    dispatchEvent(new PopStateEvent("popstate"));
  }, path);
}

/** The goals as the service has them, read with the page's session from outside the page. */
async function serviceGoals() {
  const cookies = await run.browser.context.cookies(run.service.origin);
  const cookie = cookies.map((c) => `${c.name}=${c.value}`).join("; ");
  const response = await fetch(`${run.service.origin}/api/goals`, { headers: { cookie } });
  assert.equal(response.status, 200);
  return response.json();
}

/** The card titled `title` on a board, and the column labelled `label`. */
const card = (page, title) =>
  page.locator(".bd-card").filter({
    has: page.locator(".bd-card__title-text", { hasText: new RegExp(`^${title}$`) }),
  });
const column = (page, label) => page.locator(`section.bd-column[aria-label="${label}"]`);

async function dragCard(page, source, target) {
  const from = await source.boundingBox();
  const to = await target.boundingBox();
  const x = from.x + from.width / 2;
  const y = from.y + 18;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 10, y + 4, { steps: 3 });
  await page.mouse.move(to.x + to.width / 2, to.y + 90, { steps: 16 });
  await page.waitForTimeout(120);
  await page.mouse.up();
}

test("an OKR's three kinds of key result move at once and after a reload", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("goals"));
  const beta = await api(page, "POST", "/lists", { name: "Beta", isFolder: true });
  const launch = await api(page, "POST", "/lists", { name: "Launch", parentListId: beta.id });
  const backlog = await api(page, "POST", "/lists", { name: "Backlog", parentListId: beta.id });
  const content = await api(page, "POST", "/lists", { name: "Content" });
  for (const title of ["Write the brief", "Book the venue", "Send invites"]) {
    await api(page, "POST", "/tasks", { title, listId: launch.id });
  }
  const venue = (await api(page, "GET", `/tasks?listId=${launch.id}`)).find(
    (t) => t.title === "Book the venue",
  );
  await api(page, "POST", `/tasks/${venue.id}/subtasks`, { title: "Call the venue" });
  await api(page, "POST", "/tasks", { title: "Polish the docs", listId: backlog.id });
  for (const title of ["Draft post", "Review post"]) {
    await api(page, "POST", "/tasks", { title, listId: content.id });
  }

  // Opening a list the device has not seen yet brings the lists tree up to date.
  await page.goto(`${run.service.origin}/lists/${launch.id}`);
  await row(page, "Write the brief").waitFor();
  // A new device asks the service for the trend history it has none of.
  const history = page.waitForRequest((r) => r.url().endsWith("/api/goals/history"));
  await navigate(page, "/goals");
  await page.getByText("Set your first goal").waitFor();
  await createGoal(page, { name: "Launch the beta", targetDate: dayField(30) });
  await addKeyResult(page, {
    title: "Weekly active users",
    numbers: { Start: 0, Current: 0, Target: 200, Unit: "users" },
  });
  await addKeyResult(page, { title: "Posts published", kind: "Task", tasks: ["Draft post", "Review post"] });
  await addKeyResult(page, { title: "Launch checklist", kind: "List", listId: launch.id });
  await history;
  await ringShows(page, 0);
  assert.equal(await keyResult(page, "Posts published").locator(".gl-measure").textContent(), "0/2 tasks");
  // Subtasks count: three tasks and one subtask.
  assert.equal(await keyResult(page, "Launch checklist").locator(".gl-measure__count").textContent(), "0/4");
  assert.equal(await keyResultStatus(page, "Weekly active users"), "Not Started");

  // 1. A new current value shows at once: (50 + 0 + 0) / 3.
  let hold = await holdRequests(page, "**/api/key-results/*", "PATCH");
  const field = keyResult(page, "Weekly active users").getByRole("spinbutton");
  await field.fill("100");
  await field.press("Enter");
  assert.deepEqual(JSON.parse((await hold.held).postData()), { currentValue: 100 });
  await ringShows(page, 17);
  assert.equal(await keyResult(page, "Weekly active users").locator(".gl-kr__percent").textContent(), "50%");
  let answered = page.waitForResponse((r) => r.url().includes("/api/key-results/"));
  await hold.release();
  await answered;

  // 2. A linked task completed in its list shows on the goal at once: (50 + 50 + 0) / 3.
  await navigate(page, `/lists/${content.id}`);
  await row(page, "Draft post").waitFor();
  hold = await holdRequests(page, "**/api/tasks/*/complete", "POST");
  await row(page, "Draft post").getByRole("button", { name: "Mark as complete" }).click();
  await hold.held;
  await navigate(page, "/goals");
  await ringShows(page, 33);
  assert.equal(await keyResult(page, "Posts published").locator(".gl-measure").textContent(), "1/2 tasks");
  answered = page.waitForResponse((r) => r.url().endsWith("/complete"));
  await hold.release();
  await answered;

  // 3. Completing a task in the linked list: 1 of 4 = 25 → (50 + 50 + 25) / 3.
  await navigate(page, `/lists/${launch.id}`);
  await row(page, "Write the brief").waitFor();
  hold = await holdRequests(page, "**/api/tasks/*/complete", "POST");
  await row(page, "Write the brief").getByRole("button", { name: "Mark as complete" }).click();
  await hold.held;
  await navigate(page, "/goals");
  await ringShows(page, 42);
  assert.equal(await keyResult(page, "Launch checklist").locator(".gl-measure__count").textContent(), "1/4");
  answered = page.waitForResponse((r) => r.url().endsWith("/complete"));
  await hold.release();
  await answered;

  // 4. Moving a task into the linked list on the folder's board: 1 of 5 = 20 → 40.
  await navigate(page, `/lists/${beta.id}?view=board&group=list`);
  await card(page, "Polish the docs").waitFor();
  hold = await holdRequests(page, "**/api/tasks/*", "PATCH");
  await dragCard(page, card(page, "Polish the docs"), column(page, "Launch"));
  assert.deepEqual(JSON.parse((await hold.held).postData()), { listId: launch.id });
  await column(page, "Launch").locator(".bd-card", { hasText: "Polish the docs" }).waitFor();
  await navigate(page, "/goals");
  await ringShows(page, 40);
  assert.equal(await keyResult(page, "Launch checklist").locator(".gl-measure__count").textContent(), "1/5");
  answered = page.waitForResponse((r) => r.request().method() === "PATCH");
  await hold.release();
  await answered;

  // 5. The same numbers after a reload, now from the service.
  await page.reload();
  await ringShows(page, 40);
  assert.equal(await keyResult(page, "Launch checklist").locator(".gl-measure__count").textContent(), "1/5");
  assert.equal(await keyResult(page, "Posts published").locator(".gl-measure").textContent(), "1/2 tasks");
  const [served] = await serviceGoals();
  assert.equal(served.progress, 40);
  assert.deepEqual(
    served.keyResults.map((kr) => [kr.title, kr.progress]),
    [
      ["Weekly active users", 50],
      ["Posts published", 50],
      ["Launch checklist", 20],
    ],
  );
});

test("health moves with the clock against the timeline", { skip }, async () => {
  const { page } = run.browser;
  await page.clock.install({ time: new Date() });
  await signUp(page, run.service.origin, uniqueEmail("goals-health"));
  await navigate(page, "/goals");
  await createGoal(page, { name: "Learn Spanish", targetDate: dayField(10) });
  await addKeyResult(page, { title: "Lessons done", numbers: { Target: 40, Unit: "lessons" } });
  // Just created, nothing done: not started.
  assert.equal(await goalStatus(page), "Not Started");
  assert.equal(await keyResultStatus(page, "Lessons done"), "Not Started");

  // Half way through the timeline with nothing done: at risk.
  await page.clock.fastForward(5 * DAY);
  await detail(page).locator(".gl-goal__badges .gl-pill", { hasText: "At Risk" }).waitFor();
  assert.equal(await keyResultStatus(page, "Lessons done"), "At Risk");

  // Catching up (18 of 40 = 45 %, within 12 points of the elapsed half): on track.
  const field = keyResult(page, "Lessons done").getByRole("spinbutton");
  await field.fill("18");
  await field.press("Enter");
  await detail(page).locator(".gl-goal__badges .gl-pill", { hasText: "On Track" }).waitFor();
  assert.equal(await keyResultStatus(page, "Lessons done"), "On Track");
  await ringShows(page, 45);

  // Past the target date and short of 100: at risk again; done: completed.
  await page.clock.fastForward(7 * DAY);
  await detail(page).locator(".gl-goal__badges .gl-pill", { hasText: "At Risk" }).waitFor();
  await field.fill("40");
  await field.press("Enter");
  await detail(page).locator(".gl-goal__badges .gl-pill", { hasText: "Completed" }).waitFor();
  assert.equal(await keyResultStatus(page, "Lessons done"), "Completed");
  const entry = page.locator(".gl-entry", { hasText: "Learn Spanish" });
  assert.equal(await entry.locator(".gl-pill").textContent(), "Completed");
});

test("a goal is archived and restored", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("goals-archive"));
  await navigate(page, "/goals");
  await createGoal(page, { name: "Tidy the garage", mode: "Simple" });
  assert.equal(await detail(page).getByText("No milestones yet — add one to start tracking progress.").count(), 1);

  await detail(page).getByRole("button", { name: "Archive" }).click();
  await page.getByText("Set your first goal").waitFor();
  const archivedTab = page.getByRole("tab", { name: "Archived 1" });
  await archivedTab.click();
  await detail(page).getByRole("heading", { name: "Tidy the garage" }).waitFor();
  await detail(page).locator(".ui-badge", { hasText: "Archived" }).waitFor();
  assert.equal(await page.locator(".gl-entry[data-archived]").count(), 1);
  assert.equal((await serviceGoals())[0].isArchived, true);

  await detail(page).getByRole("button", { name: "Unarchive" }).click();
  await page.getByText("No archived goals").waitFor();
  await page.getByRole("tab", { name: "Active 1" }).click();
  await detail(page).getByRole("heading", { name: "Tidy the garage" }).waitFor();
  await page.reload();
  await detail(page).getByRole("heading", { name: "Tidy the garage" }).waitFor();
  assert.equal((await serviceGoals())[0].isArchived, false);
  assert.equal(await page.getByRole("tab", { name: "Active 1" }).getAttribute("aria-selected"), "true");
});

/** Thirty daily samples ending today, oldest first, as the device's trend store keeps them. */
function trendSamples(values) {
  const out = {};
  values.forEach((value, i) => {
    out[dayField(i - values.length + 1)] = value;
  });
  return out;
}

test("screenshots: the goals page with rings and sparklines, light and dark", { skip }, async () => {
  const { page } = run.browser;
  await page.setViewportSize({ width: 1280, height: 1180 });
  await signUp(page, run.service.origin, uniqueEmail("goals-shots"));
  const launch = await api(page, "POST", "/lists", { name: "Launch" });
  const done = [];
  for (const title of ["Write the brief", "Book the venue", "Send invites"]) {
    done.push((await api(page, "POST", "/tasks", { title, listId: launch.id })).id);
  }
  await api(page, "POST", `/tasks/${done[0]}/complete`, {});
  const draft = await api(page, "POST", "/tasks", { title: "Draft the launch post" });
  const review = await api(page, "POST", "/tasks", {
    title: "Review the pricing page",
    dueAt: new Date(Date.now() - 2 * DAY).toISOString(),
  });
  await api(page, "POST", `/tasks/${draft.id}/complete`, {});
  const goal = await api(page, "POST", "/goals", {
    name: "Launch the beta",
    description: "Put the product in front of the first hundred teams.",
    targetDate: dayField(45),
  });
  const body = (fields) => ({ kind: "metric", startValue: 0, targetValue: 100, currentValue: 0, unit: "", linkedTaskIds: [], linkedListId: null, ...fields });
  await api(page, "POST", `/goals/${goal.id}/key-results`, body({ title: "Weekly active teams", targetValue: 100, currentValue: 62, unit: "teams" }));
  await api(page, "POST", `/goals/${goal.id}/key-results`, body({ title: "Launch posts", kind: "task", linkedTaskIds: [draft.id, review.id] }));
  const full = await api(page, "POST", `/goals/${goal.id}/key-results`, body({ title: "Launch checklist", kind: "list", linkedListId: launch.id }));
  const other = await api(page, "POST", "/goals", { name: "Read twelve books", mode: "simple", targetDate: dayField(200) });
  await api(page, "POST", `/goals/${other.id}/key-results`, body({ title: "Books read", targetValue: 12, currentValue: 1, unit: "books" }));
  await api(page, "POST", "/goals", { name: "Run a half marathon" });

  const [teams, posts, checklist] = full.keyResults.map((kr) => kr.id);
  const ramp = (from, to) => Array.from({ length: 30 }, (_, i) => Math.round(from + ((to - from) * i) / 29));
  const store = {
    [teams]: trendSamples(ramp(20, 62).map((v, i) => (i % 5 === 3 ? v - 4 : v))),
    [posts]: trendSamples([...Array(20).fill(0), ...Array(10).fill(50)]),
    [checklist]: trendSamples([...Array(12).fill(0), ...ramp(0, 33).slice(12)]),
  };
  await page.evaluate((value) => localStorage.setItem("tasklist:goal-trends:v1", JSON.stringify(value)), store);

  for (const theme of ["light", "dark"]) {
    await page.evaluate((t) => {
      const stored = JSON.parse(localStorage.getItem("tasklist:settings") || "{}");
      localStorage.setItem("tasklist:settings", JSON.stringify({ ...stored, theme: t }));
    }, theme);
    // Opening the list first brings the sidebar's lists up to date.
    await page.goto(`${run.service.origin}/lists/${launch.id}`);
    await row(page, "Book the venue").waitFor();
    await navigate(page, `/goals?goal=${goal.id}`);
    await detail(page).getByRole("heading", { name: "Launch the beta" }).waitFor();
    // What the picture shows: the goal's ring at (62 + 50 + 33) / 3, a sparkline per key result
    // drawn from the device's trend, the list of three goals.
    await ringShows(page, 48);
    assert.equal(await detail(page).locator(".gl-kr .ui-spark").count(), 3);
    assert.equal(await detail(page).locator(".gl-kr .ui-spark .ui-spark__dot").count(), 3);
    assert.equal(
      await keyResult(page, "Weekly active teams").locator(".ui-spark").getAttribute("aria-label"),
      // 62 today against 52 a week ago on the ramp.
      "Trend: +10% over the last week",
    );
    assert.deepEqual(await page.locator(".gl-entry__name").allTextContents(), [
      "Launch the beta",
      "Read twelve books",
      "Run a half marathon",
    ]);
    assert.equal(await keyResult(page, "Launch posts").locator(".gl-measure").textContent(), "1/2 tasks");
    assert.equal(await detail(page).locator(".gl-stat--late .gl-stat__value").textContent(), "1");
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), theme);
    // Toasts of other screens' reads are not part of the picture.
    for (const close of await page.getByRole("button", { name: "Dismiss" }).all()) {
      await close.click().catch(() => {});
    }
    await page.locator(".toast").waitFor({ state: "detached" });
    await settled(page);
    await saveScreenshot(page, `goals-page-${theme}`);
  }
});
