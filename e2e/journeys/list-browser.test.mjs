// The list view in Chromium against the real service, as a new user tries it: sign up, open a
// list, capture a task with the quick-add grammar and see its chips and badges, add a subtask,
// complete and undo, delete and undo, delete for good, reload. Then the same work offline: the
// changes survive a reload without the service and reach it, exactly once, when it is back.
// Last, screenshots of a 50-task list in sections, wide and narrow, light and dark.
import { test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { saveScreenshot, settled } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import {
  api,
  cutOffService,
  eventually,
  quickAdd,
  row,
  rowAction,
  rowTitles,
  serviceTasks,
  signUp,
  toastAction,
  uniqueEmail,
} from "./list-steps.mjs";

const run = serviceWithFreshBrowsers({ endShots: "list-end" });
const { skip } = run;

/** Creates a list through the service and opens it. */
async function openNewList(page, name, fields = {}) {
  const list = await api(page, "POST", "/lists", { name, ...fields });
  await page.goto(`${run.service.origin}/lists/${list.id}`);
  await page.getByRole("heading", { name, level: 1 }).waitFor();
  return list;
}

/** Local midnight of the day `days` from today, as a Date. */
function localDay(days) {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
}

test("a new user's list: quick add with chips, subtask, complete, delete, reload", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("list"));
  const work = await openNewList(page, "Work");

  const box = page.getByRole("textbox", { name: "Add a task", exact: true });
  await box.pressSequentially("Email Sam tomorrow 3pm #work !p2 ~30m");
  for (const chip of ["Tomorrow 3pm", "Work", "P2", "30m"]) {
    await page.getByRole("button", { name: `Remove ${chip}`, exact: true }).waitFor();
  }
  await saveScreenshot(page, "list-quick-add-chips");
  await box.press("Enter");

  const email = row(page, "Email Sam");
  await email.waitFor();
  assert.equal(await box.inputValue(), "", "the box is cleared at once");
  assert.equal((await email.locator(".lv-cell--due").textContent()).trim(), "Tomorrow");
  await email.getByRole("img", { name: "P2 · Medium" }).waitFor();
  assert.match(await email.locator(".tuvo-badge--effort").textContent(), /30m/);

  const [created] = await serviceTasks(page, work.id);
  assert.equal(created.title, "Email Sam");
  assert.equal(created.priority, 2);
  assert.equal(created.effort, 30);
  const due = new Date(created.dueAt);
  assert.deepEqual(
    [due.getFullYear(), due.getMonth(), due.getDate(), due.getHours(), due.getMinutes()],
    [localDay(1).getFullYear(), localDay(1).getMonth(), localDay(1).getDate(), 15, 0],
  );

  await rowAction(page, "Email Sam", "Add subtask");
  const subtaskBox = page.getByRole("textbox", { name: "New subtask" });
  await subtaskBox.fill("Book a room");
  await subtaskBox.press("Enter");
  await row(page, "Book a room").waitFor();
  assert.equal(await row(page, "Book a room").getAttribute("data-depth"), "1");

  await quickAdd(page, "Buy milk");
  await quickAdd(page, "Old draft");

  // Complete, then undo from the snackbar.
  // (Completed tasks are not shown: the row leaves once the service has confirmed.)
  await row(page, "Buy milk").getByRole("button", { name: "Mark as complete" }).click();
  await page.locator(".toast", { hasText: "Completed" }).waitFor();
  assert.notEqual(
    (await serviceTasks(page, work.id)).find((t) => t.title === "Buy milk")?.completedAt,
    null,
    "the completion reached the service",
  );
  await toastAction(page, "Completed");
  await eventually(
    async () => (await serviceTasks(page, work.id)).find((t) => t.title === "Buy milk")?.completedAt === null,
    { what: "for the reopen to reach the service" },
  );
  await row(page, "Buy milk").getByRole("button", { name: "Mark as complete" }).waitFor();

  // Delete, then undo: nothing reaches the service.
  await rowAction(page, "Buy milk", "Delete");
  await row(page, "Buy milk").waitFor({ state: "detached" });
  await toastAction(page, "Task deleted");
  await row(page, "Buy milk").waitFor();

  // Delete for good: the snackbar runs out and the delete is sent.
  const sent = page.waitForRequest(
    (request) => request.method() === "DELETE" && request.url().includes("/api/tasks/"),
    { timeout: 15000 },
  );
  await rowAction(page, "Old draft", "Delete");
  await row(page, "Old draft").waitFor({ state: "detached" });
  await sent;
  await eventually(
    async () => !(await serviceTasks(page, work.id)).some((t) => t.title === "Old draft"),
    { what: "for the delete to reach the service" },
  );
  await saveScreenshot(page, "list-journey");

  await page.reload();
  await row(page, "Book a room").waitFor();
  const shown = await rowTitles(page);
  assert.deepEqual([...shown].sort(), ["Book a room", "Buy milk", "Email Sam"]);
  const onService = await serviceTasks(page, work.id);
  assert.deepEqual(
    onService.map((t) => [t.title, t.depth, t.completedAt === null]).sort(),
    [
      ["Book a room", 1, true],
      ["Buy milk", 0, true],
      ["Email Sam", 0, true],
    ],
  );
});

test("offline: complete and add, reload without the service, reconnect", { skip }, async () => {
  const { page, context } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("offline"));
  const errands = await api(page, "POST", "/lists", { name: "Errands" });
  await api(page, "POST", "/tasks", {
    id: crypto.randomUUID(),
    title: "Return books",
    listId: errands.id,
  });
  await page.goto(`${run.service.origin}/lists/${errands.id}`);
  await row(page, "Return books").waitFor();

  await context.setOffline(true);
  const reconnect = await cutOffService(context, run.web);
  await row(page, "Return books").getByRole("button", { name: "Mark as complete" }).click();
  await quickAdd(page, "Buy stamps");
  await quickAdd(page, "Post parcel");
  await page.getByText("Offline · 3 pending").waitFor();
  await row(page, "Return books").getByRole("button", { name: "Mark as not complete" }).waitFor();
  // The offline snapshot is written a second after the cache settles.
  await page.waitForTimeout(1800);

  await page.reload();
  await row(page, "Post parcel").waitFor();
  assert.deepEqual((await rowTitles(page)).sort(), ["Buy stamps", "Post parcel", "Return books"]);
  await row(page, "Return books").getByRole("button", { name: "Mark as not complete" }).waitFor();
  await page.getByText("Offline · 3 pending").waitFor();
  await saveScreenshot(page, "list-offline-reloaded");
  assert.deepEqual(
    (await serviceTasksFromNode(errands.id)).map((t) => [t.title, t.completedAt === null]),
    [["Return books", true]],
    "nothing reached the service while offline",
  );

  await reconnect();
  await context.setOffline(false);
  await eventually(
    async () => {
      const tasks = await serviceTasksFromNode(errands.id);
      return (
        JSON.stringify(tasks.map((t) => [t.title, t.completedAt !== null]).sort()) ===
        JSON.stringify([
          ["Buy stamps", false],
          ["Post parcel", false],
          ["Return books", true],
        ])
      );
    },
    { timeoutMs: 30000, what: "for the outbox to reach the service" },
  );
  await page.getByText(/Offline|Syncing/).waitFor({ state: "detached" });
});

/** The service's tasks of a list, read with the page's session cookie from outside the page. */
async function serviceTasksFromNode(listId) {
  const cookies = await run.browser.context.cookies(run.service.origin);
  const cookie = cookies.map((c) => `${c.name}=${c.value}`).join("; ");
  const response = await fetch(
    `${run.service.origin}/api/tasks/tree?listId=${encodeURIComponent(listId)}&scope=list&includeCompleted=true&includeHidden=true`,
    { headers: { cookie } },
  );
  assert.equal(response.status, 200);
  const out = [];
  const walk = (nodes) => {
    for (const node of nodes) {
      out.push(node);
      walk(node.children ?? []);
    }
  };
  walk(await response.json());
  return out;
}

const TITLES = [
  "Draft the launch announcement",
  "Review pricing page copy",
  "Record the product walkthrough",
  "Update onboarding emails",
  "Check analytics dashboards",
  "Prepare investor update",
  "Fix signup form validation",
  "Plan the community AMA",
  "Write release notes",
  "Book the photographer",
];

test("screenshots: 50 tasks in sections, wide and narrow, light and dark", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("shots"));
  const list = await api(page, "POST", "/lists", { name: "Launch plan" });
  await api(page, "PATCH", `/lists/${list.id}`, {
    isProject: true,
    outcome: "The new plan is live and announced",
  });
  const statuses = await api(page, "GET", "/statuses");
  const labels = ["marketing", "design", "@waiting", "web"];
  for (let i = 0; i < 50; i += 1) {
    const due = i % 4 === 3 ? null : new Date(localDay((i % 9) - 2).getTime() + (9 + (i % 8)) * 3600e3);
    const task = await api(page, "POST", "/tasks", {
      id: crypto.randomUUID(),
      title: `${TITLES[i % TITLES.length]}${i >= TITLES.length ? ` (${Math.floor(i / TITLES.length) + 1})` : ""}`,
      listId: list.id,
      statusId: statuses.length ? statuses[i % statuses.length].id : null,
      priority: [0, 1, 2, 3, 0][i % 5],
      effort: i % 3 === 0 ? 15 * ((i % 6) + 1) : null,
      contextTags: i % 4 === 1 ? [labels[i % labels.length]] : [],
      description: i % 7 === 2 ? "Notes from the kickoff call and links to the brief." : "",
      dueAt: due ? due.toISOString() : null,
    });
    if (i % 12 === 0) {
      await api(page, "POST", `/tasks/${task.id}/subtasks`, { id: crypto.randomUUID(), title: "Collect feedback" });
    }
  }
  await page.goto(`${run.service.origin}/lists/${list.id}?groupby=status`);
  await page.locator(".lv-section").first().waitFor();
  await page.locator(".lv-row").first().waitFor();

  const looks = [
    { name: "wide-light", theme: "light", size: { width: 1280, height: 832 } },
    { name: "wide-dark", theme: "dark", size: { width: 1280, height: 832 } },
    { name: "narrow-light", theme: "light", size: { width: 390, height: 844 } },
    { name: "narrow-dark", theme: "dark", size: { width: 390, height: 844 } },
  ];
  for (const look of looks) {
    await page.setViewportSize(look.size);
    await page.evaluate((theme) => {
      const stored = JSON.parse(localStorage.getItem("tasklist:settings") || "{}");
      localStorage.setItem("tasklist:settings", JSON.stringify({ ...stored, theme }));
    }, look.theme);
    await page.reload();
    await page.locator(".lv-section").first().waitFor();
    await page.locator(".lv-row").first().waitFor();
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), look.theme);
    await settled(page);
    await saveScreenshot(page, `list-50-${look.name}`);
    if (look.size.width < 768) {
      await page.getByRole("button", { name: "Open menu" }).click();
      await page.waitForFunction(() => document.querySelector(".frame[data-drawer-open]"));
      await settled(page);
      await saveScreenshot(page, `list-50-${look.name}-drawer`);
      await page.keyboard.press("Escape");
    }
  }
  const drawn = await page.evaluate(() => document.querySelectorAll(".lv-row").length);
  assert.ok(drawn < 50, `only the rows in sight are drawn (${drawn})`);
});
