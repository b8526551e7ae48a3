// The board in Chromium against the real service, as a new user tries it: sign up, open a list
// as a board, drag a card from "To Do" to "Done" with the mouse (and another one with the
// keyboard), reload: the cards stay where they were dropped. Then a card added while offline is
// created when the connection returns. Last, screenshots of a three-column board (normal and
// compact, light and dark) and of a swimlane board over a folder's lists.
import { test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { saveScreenshot, settled } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import { api, cutOffService, eventually, signUp, uniqueEmail } from "./list-steps.mjs";

const run = serviceWithFreshBrowsers();
const { skip } = run;

/** The user's statuses by name ("To Do", "In Progress", "Done" for a new account). */
async function statusesByName(page) {
  const statuses = await api(page, "GET", "/statuses");
  return Object.fromEntries(statuses.map((s) => [s.name, s]));
}

async function createTask(page, fields) {
  return api(page, "POST", "/tasks", { id: crypto.randomUUID(), ...fields });
}

/** The board column labelled `label`. */
const column = (page, label) => page.locator(`section.bd-column[aria-label="${label}"]`);

/** The card titled `title` (exactly), in `within` (a column) or anywhere on the board. */
function card(page, title, within = page.locator(".bd-mode")) {
  return within.locator(".bd-card").filter({
    has: page.locator(".bd-card__title-text", { hasText: new RegExp(`^${escape(title)}$`) }),
  });
}

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

async function openBoard(page, listId, query = "") {
  await page.goto(`${run.service.origin}/lists/${listId}?view=board${query}`);
  await page.locator(".bd-board, .bd-lanes").first().waitFor();
}

/** Drags the card with the mouse onto the column, in small steps as a hand would. */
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

/** A task as the service has it now, read with the page's session from outside the page. */
async function serviceTask(id) {
  const cookies = await run.browser.context.cookies(run.service.origin);
  const cookie = cookies.map((c) => `${c.name}=${c.value}`).join("; ");
  const response = await fetch(`${run.service.origin}/api/tasks/${id}`, { headers: { cookie } });
  return response.status === 200 ? response.json() : null;
}

async function serviceBoardTitles(listId) {
  const cookies = await run.browser.context.cookies(run.service.origin);
  const cookie = cookies.map((c) => `${c.name}=${c.value}`).join("; ");
  const response = await fetch(`${run.service.origin}/api/board?scope=list&listId=${listId}`, {
    headers: { cookie },
  });
  assert.equal(response.status, 200);
  const board = await response.json();
  const titles = new Map(board.tasks.map((t) => [t.id, t.title]));
  return Object.fromEntries(board.columns.map((c) => [c.label, c.taskIds.map((id) => titles.get(id))]));
}

test("a card dragged from To Do to Done stays there after a reload", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("board"));
  const list = await api(page, "POST", "/lists", { name: "Launch" });
  const s = await statusesByName(page);
  const brief = await createTask(page, { title: "Write the brief", listId: list.id, statusId: s["To Do"].id });
  await createTask(page, { title: "Pick a launch date", listId: list.id, statusId: s["To Do"].id, priority: 3 });
  const copy = await createTask(page, {
    title: "Review landing copy",
    listId: list.id,
    statusId: s["In Progress"].id,
    description: "Check **tone** and the [pricing table](https://example.com).",
  });

  await openBoard(page, list.id);
  await card(page, "Write the brief", column(page, "To Do")).waitFor();
  assert.deepEqual(
    await page.locator(".bd-column__label").allTextContents(),
    ["To Do", "In Progress", "Done"],
    "three columns, in the service's order",
  );
  assert.equal(
    await card(page, "Review landing copy").locator(".bd-card__snippet").textContent(),
    "Check tone and the pricing table.",
  );

  // Mouse: from To Do to Done.
  const patched = page.waitForRequest(
    (r) => r.method() === "PATCH" && r.url().endsWith(`/api/tasks/${brief.id}`),
  );
  await dragCard(page, card(page, "Write the brief"), column(page, "Done"));
  assert.deepEqual(JSON.parse((await patched).postData()), { statusId: s["Done"].id });
  await card(page, "Write the brief", column(page, "Done")).waitFor();
  await card(page, "Write the brief", column(page, "To Do")).waitFor({ state: "detached" });
  await eventually(async () => (await serviceTask(brief.id))?.statusId === s["Done"].id, {
    what: "for the move to reach the service",
  });

  // Keyboard: focus the card, Space, arrow to the left, Space.
  const keyboardMove = page.waitForRequest(
    (r) => r.method() === "PATCH" && r.url().endsWith(`/api/tasks/${copy.id}`),
  );
  await card(page, "Review landing copy").focus();
  await page.keyboard.press("Space");
  await page.waitForTimeout(100);
  await page.keyboard.press("ArrowLeft");
  await page.waitForTimeout(200);
  await page.keyboard.press("Space");
  assert.deepEqual(JSON.parse((await keyboardMove).postData()), { statusId: s["To Do"].id });
  await card(page, "Review landing copy", column(page, "To Do")).waitFor();
  await saveScreenshot(page, "board-after-moves");

  await page.reload();
  await card(page, "Write the brief", column(page, "Done")).waitFor();
  await card(page, "Review landing copy", column(page, "To Do")).waitFor();
  const onService = await serviceBoardTitles(list.id);
  assert.deepEqual(onService["Done"], ["Write the brief"]);
  assert.deepEqual([...onService["To Do"]].sort(), ["Pick a launch date", "Review landing copy"]);
});

test("a card added offline is created when the connection returns", { skip }, async () => {
  const { page, context } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("board-offline"));
  const list = await api(page, "POST", "/lists", { name: "Errands" });
  const s = await statusesByName(page);
  await createTask(page, { title: "Return books", listId: list.id, statusId: s["To Do"].id });
  await openBoard(page, list.id);
  await card(page, "Return books").waitFor();

  await context.setOffline(true);
  const reconnect = await cutOffService(context, run.web);
  await column(page, "In Progress").getByRole("button", { name: "Add task" }).click();
  const field = column(page, "In Progress").getByRole("textbox", { name: "Add to In Progress…" });
  await field.fill("Buy stamps");
  await field.press("Enter");
  await card(page, "Buy stamps", column(page, "In Progress")).waitFor();
  assert.equal(await field.inputValue(), "", "the field is cleared and stays open");
  await page.getByText("Offline · 1 pending").waitFor();
  await saveScreenshot(page, "board-offline-card");
  assert.deepEqual((await serviceBoardTitles(list.id))["In Progress"], [], "nothing reached the service");

  await reconnect();
  await context.setOffline(false);
  await eventually(
    async () => JSON.stringify((await serviceBoardTitles(list.id))["In Progress"]) === '["Buy stamps"]',
    { timeoutMs: 30000, what: "for the outbox to create the card" },
  );
  await page.getByText(/Offline|Syncing/).waitFor({ state: "detached" });
  await card(page, "Buy stamps", column(page, "In Progress")).waitFor();
});

const TITLES = [
  ["Draft the launch announcement", "To Do", { priority: 3, due: 1 }],
  ["Record the product walkthrough", "To Do", { effort: 90 }],
  ["Update onboarding emails", "To Do", { tags: ["marketing"] }],
  ["Plan the community AMA", "To Do", { description: "Questions from the forum, ordered by votes." }],
  ["Fix signup form validation", "In Progress", { priority: 2, due: 0, tags: ["web"] }],
  ["Review pricing page copy", "In Progress", { description: "Tone, the **annual** toggle and FAQ." }],
  ["Book the photographer", "Done", { done: true }],
  ["Check analytics dashboards", "Done", { done: true }],
];

function localDayIso(days, hour = 23, minute = 59) {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + days, hour, minute).toISOString();
}

test("screenshots: a three-column board and a swimlane board", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("board-shots"));
  const s = await statusesByName(page);
  const list = await api(page, "POST", "/lists", { name: "Launch plan" });
  for (const [title, statusName, extra] of TITLES) {
    const task = await createTask(page, {
      title,
      listId: list.id,
      statusId: s[statusName].id,
      priority: extra.priority ?? 0,
      effort: extra.effort ?? null,
      contextTags: extra.tags ?? [],
      description: extra.description ?? "",
      dueAt: extra.due === undefined ? null : localDayIso(extra.due),
    });
    if (extra.done) await api(page, "POST", `/tasks/${task.id}/complete`, { completed: true });
  }

  const looks = [
    { name: "board-three-columns", theme: "light", query: "" },
    { name: "board-three-columns-dark", theme: "dark", query: "" },
    { name: "board-three-columns-compact", theme: "light", query: "&density=compact" },
  ];
  for (const look of looks) {
    await page.evaluate((theme) => {
      const stored = JSON.parse(localStorage.getItem("tasklist:settings") || "{}");
      localStorage.setItem("tasklist:settings", JSON.stringify({ ...stored, theme }));
    }, look.theme);
    await openBoard(page, list.id, look.query);
    await card(page, "Draft the launch announcement").waitFor();
    // The picture's three columns, in order, in the chosen scheme.
    assert.deepEqual(
      await page
        .locator("section.bd-column")
        .evaluateAll((columns) => columns.map((c) => c.getAttribute("aria-label"))),
      ["To Do", "In Progress", "Done"],
    );
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), look.theme);
    await settled(page);
    await saveScreenshot(page, look.name);
  }
  await page.evaluate(() => {
    const stored = JSON.parse(localStorage.getItem("tasklist:settings") || "{}");
    localStorage.setItem("tasklist:settings", JSON.stringify({ ...stored, theme: "light" }));
  });

  const home = await api(page, "POST", "/lists", { name: "Home", isFolder: true });
  const garden = await api(page, "POST", "/lists", { name: "Garden", parentListId: home.id });
  const kitchen = await api(page, "POST", "/lists", { name: "Kitchen", parentListId: home.id });
  for (const [title, listId, statusName] of [
    ["Plant the beans", garden.id, "To Do"],
    ["Fix the fence", garden.id, "In Progress"],
    ["Order seeds", garden.id, "Done"],
    ["Replace the tap", kitchen.id, "To Do"],
    ["Paint the wall", kitchen.id, "To Do"],
    ["Sort the pantry", kitchen.id, "In Progress"],
  ]) {
    await createTask(page, { title, listId, statusId: s[statusName].id });
  }
  await openBoard(page, home.id, "&group=status_swimlane");
  await page.locator(".bd-lane").nth(1).waitFor();
  assert.deepEqual(await page.locator(".bd-lane__title").allTextContents(), ["Garden", "Kitchen"]);
  assert.equal(await page.locator(".bd-mode").getByRole("button", { name: "Add task" }).count(), 0);
  await settled(page);
  await saveScreenshot(page, "board-swimlanes");
});
