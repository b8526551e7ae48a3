// The task editor in Chromium against the real service. A task opened from a list, a board and a
// filter; every core field changed in the panel shows at once in the row behind it and is on the
// service after a reload. Text typed and not yet saved survives every way the panel goes (its
// close button, a press on empty space, Escape, Back, another task, the window closing, the
// connection dropping). Edits made offline survive a restart and reach the service in order,
// once each. Two devices: a comment from one shows on the other's next look, and edits of
// different fields of one task both stay. Dependencies never loop, and a blocked task says so in
// its row. Last, pictures of the panel beside a list and a board, light and dark.
import { test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { launchChromium, saveScreenshot, settled } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import { api, cutOffService, eventually, row, signUp, uniqueEmail } from "./list-steps.mjs";
import { flatRow, openFilter } from "./filters-steps.mjs";
import {
  descriptionField,
  openRow,
  openSection,
  panel,
  pressRow,
  serviceHas,
  serviceTask,
  serviceTaskFromNode,
  signIn,
  titleField,
  useTheme,
  waitForTitle,
} from "./editor-steps.mjs";

const run = serviceWithFreshBrowsers({ endShots: "editor-end" });
const { skip } = run;

const newTask = (page, fields) =>
  api(page, "POST", "/tasks", { id: crypto.randomUUID(), ...fields });

async function newList(page, name) {
  return api(page, "POST", "/lists", { name });
}

async function openList(page, list) {
  await page.goto(`${run.service.origin}/lists/${list.id}`);
  await page.getByRole("heading", { name: list.name, level: 1 }).waitFor();
}

/** Local date-and-time field text for `days` from today at hh:mm. */
function localField(days, hh, mm) {
  const d = new Date();
  d.setDate(d.getDate() + days);
  const pad = (n) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${pad(hh)}:${pad(mm)}`;
}

const localText = (iso) => {
  const d = new Date(iso);
  const pad = (n) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${pad(d.getHours())}:${pad(d.getMinutes())}`;
};

test(
  "every core field, from a list, a board and a filter: at once behind the panel, and after a reload",
  { skip },
  async () => {
    const { page } = run.browser;
    await signUp(page, run.service.origin, uniqueEmail("editor-fields"));
    const work = await newList(page, "Work");
    await api(page, "POST", "/task-types", {
      name: "Call",
      color: "#22aa55",
      bestTime: "morning",
    });
    const statuses = await api(page, "GET", "/statuses");
    const doing = statuses.find((s) => s.name === "In Progress");
    const task = await newTask(page, {
      title: "Plan offsite",
      listId: work.id,
    });
    await openList(page, work);
    await openRow(page, "Plan offsite");
    const editor = panel(page);

    // Title: Enter ends editing and saves; the row follows at once.
    await titleField(page).fill("Plan the offsite");
    await titleField(page).press("Enter");
    await row(page, "Plan the offsite").waitFor();

    // Description: saved when the editor is left.
    await descriptionField(page).fill("Venue, travel, agenda");
    await editor.getByRole("textbox", { name: "Title" }).click();
    await row(page, "Plan the offsite")
      .locator(".lv-row__description", { hasText: "Venue, travel, agenda" })
      .waitFor();

    // Details.
    await editor.getByLabel("Status", { exact: true }).selectOption(doing.id);
    await editor.getByLabel("Priority", { exact: true }).selectOption({ label: "High" });
    await row(page, "Plan the offsite").getByRole("img", { name: "P3 · High" }).waitFor();
    await editor.getByLabel("Time estimate (min)", { exact: true }).fill("90");
    await editor.getByLabel("Time estimate (min)", { exact: true }).press("Enter");
    await row(page, "Plan the offsite")
      .locator(".tuvo-badge--effort", { hasText: "1h30m" })
      .waitFor();
    await editor.getByLabel("Type", { exact: true }).selectOption("Call");
    // The panel draws the new type once the cache has told it (not within the change itself).
    await eventually(
      async () =>
        (await editor
          .getByLabel("Best time of day", { exact: true })
          .locator("option")
          .first()
          .textContent()) === "Type default (morning)",
      { what: 'for "Best time of day" to offer the type\'s default' },
    );
    await editor.getByLabel("Best time of day", { exact: true }).selectOption("afternoon");

    // Schedule: due and remind through the schedule picker, start and hide typed.
    await editor.getByRole("button", { name: "Due date: No due date" }).click();
    await page
      .getByRole("group", { name: "Quick dates" })
      .getByRole("button", { name: "Tomorrow" })
      .click();
    await row(page, "Plan the offsite").locator(".lv-cell--due", { hasText: "Tomorrow" }).waitFor();
    await editor.getByRole("button", { name: "Reminder: No reminder" }).click();
    await page
      .getByRole("group", { name: "Quick dates" })
      .getByRole("button", { name: "Today" })
      .click();
    await row(page, "Plan the offsite").locator(".tuvo-badge--reminder").waitFor();
    await editor.getByLabel("Start date", { exact: true }).fill(localField(0, 9, 30));
    await editor.getByLabel("Start date", { exact: true }).press("Enter");
    await editor.getByLabel("Hide until", { exact: true }).fill(localField(-1, 8, 0));
    await editor.getByLabel("Hide until", { exact: true }).press("Enter");
    await editor
      .getByRole("combobox", { name: "Repeat", exact: true })
      .selectOption({ label: "On a schedule" });
    await editor.getByRole("button", { name: "Mon", exact: true }).click();
    await editor.getByText("Repeats every week on Monday.").waitFor();
    await row(page, "Plan the offsite").locator(".tuvo-badge--repeat", { hasText: "1w" }).waitFor();
    await editor.getByLabel("Labels / contexts", { exact: true }).fill("@desk, @phone");
    await editor.getByLabel("Labels / contexts", { exact: true }).press("Enter");
    await row(page, "Plan the offsite")
      .locator(".tuvo-badge-label", { hasText: "@phone" })
      .waitFor();
    await editor.getByRole("switch", { name: "Next action" }).click();
    await row(page, "Plan the offsite").locator(".tuvo-badge--next").waitFor();

    // A subtask, then completing it from the panel.
    await openSection(page, "Subtasks");
    await editor.getByRole("textbox", { name: "New subtask" }).fill("Book the venue");
    await editor.getByRole("textbox", { name: "New subtask" }).press("Enter");
    await row(page, "Book the venue").waitFor();
    await editor.locator(".te-subtask").getByRole("button", { name: "Mark as complete" }).click();
    await editor.locator(".te-subtask .te-done", { hasText: "Book the venue" }).waitFor();

    await serviceHas(
      page,
      task.id,
      (t) => t.recurrence?.weekdays?.[0] === 1 && t.isNextAction && t.contextTags.length === 2,
      "for the fields to reach the service",
    );
    await page.reload();
    await row(page, "Plan the offsite").waitFor();
    const saved = await serviceTask(page, task.id);
    assert.equal(saved.title, "Plan the offsite");
    assert.equal(saved.description, "Venue, travel, agenda");
    assert.equal(saved.statusId, doing.id);
    assert.equal(saved.priority, 3);
    assert.equal(saved.effort, 90);
    assert.equal(saved.type, "Call");
    assert.equal(saved.bestTime, "afternoon");
    assert.equal(new Date(saved.dueAt).getDate(), new Date(Date.now() + 86400e3).getDate());
    assert.ok(saved.remindAt);
    assert.equal(localText(saved.startAt), localField(0, 9, 30));
    assert.equal(localText(saved.hideUntil), localField(-1, 8, 0));
    assert.deepEqual(saved.recurrence, {
      mode: "fixed",
      freq: "week",
      interval: 1,
      weekdays: [1],
    });
    assert.deepEqual(saved.contextTags, ["@desk", "@phone"]);
    assert.equal(saved.isNextAction, true);
    assert.equal(saved.subtaskCount, 1);
    // Opened again after the reload, the panel reads it all back.
    await openRow(page, "Plan the offsite");
    assert.equal(await descriptionField(page).inputValue(), "Venue, travel, agenda");
    assert.equal(
      await panel(page).getByLabel("Time estimate (min)", { exact: true }).inputValue(),
      "90",
    );
    assert.equal(
      await panel(page).getByLabel("Labels / contexts", { exact: true }).inputValue(),
      "@desk, @phone",
    );

    // From the board: the card follows the panel at once.
    await page.goto(`${run.service.origin}/lists/${work.id}?view=board`);
    const card = page.locator(".bd-card").filter({ hasText: "Plan the offsite" });
    await card.waitFor();
    await card.locator(".bd-card__title-text").click();
    await waitForTitle(page, "Plan the offsite");
    await panel(page).getByLabel("Priority", { exact: true }).selectOption({ label: "Low" });
    await card.getByRole("img", { name: "P1 · Low" }).waitFor();
    await titleField(page).fill("Plan the team offsite");
    await titleField(page).press("Enter");
    await page.locator(".bd-card__title-text", { hasText: "Plan the team offsite" }).waitFor();

    // From a filter (Flagged: it is a next action): the flat row follows at once too.
    await openFilter(page, run.service.origin, "next", "Flagged");
    await flatRow(page, "Plan the team offsite").locator(".lv-title__text").click();
    await waitForTitle(page, "Plan the team offsite");
    await page.keyboard.press("Escape"); // the row's inline rename keeps its own Escape
    await panel(page).getByLabel("Priority", { exact: true }).selectOption({ label: "Medium" });
    await flatRow(page, "Plan the team offsite")
      .getByRole("img", { name: "P2 · Medium" })
      .waitFor();
    await serviceHas(
      page,
      task.id,
      (t) => t.priority === 2,
      "for the filter's edit to reach the service",
    );
  },
);

test("typed text is kept whichever way the panel closes", { skip }, async () => {
  const { page, context } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("editor-close"));
  const list = await newList(page, "Errands");
  const titles = ["Button", "Empty space", "Escape", "Back", "Switch", "Window", "Offline"];
  const tasks = {};
  for (const title of titles) tasks[title] = await newTask(page, { title, listId: list.id });
  await openList(page, list);

  /** Opens the task, types into its description without leaving the field, and closes it. */
  async function typeThenClose(title, close) {
    await openRow(page, title);
    await descriptionField(page).click();
    await page.keyboard.type(`kept after ${title}`);
    await close();
  }
  const descriptionOf = async (title) =>
    (await serviceTaskFromNode(context, run.service.origin, tasks[title].id)).description;

  await typeThenClose("Button", () =>
    panel(page).getByRole("button", { name: "Close" }).first().click(),
  );
  await panel(page).waitFor({ state: "detached" });
  await typeThenClose("Empty space", async () => {
    const box = await page.locator(".frame-main").boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height - 80);
  });
  await panel(page).waitFor({ state: "detached" });
  await typeThenClose("Escape", async () => {
    await page.keyboard.press("Escape"); // leaves the field (and saves it)
    await page.keyboard.press("Escape"); // closes the panel
  });
  await panel(page).waitFor({ state: "detached" });
  await typeThenClose("Back", () => page.goBack());
  await panel(page).waitFor({ state: "detached" });
  assert.match(page.url(), new RegExp(`/lists/${list.id}`), "Back closed the panel, not the page");
  await typeThenClose("Switch", () => openRow(page, "Window"));
  for (const title of ["Button", "Empty space", "Escape", "Back", "Switch"]) {
    await eventually(async () => (await descriptionOf(title)) === `kept after ${title}`, {
      what: `for the text typed before "${title}" closed it`,
    });
  }

  // The window closes mid-word: the next start saves what was typed.
  await descriptionField(page).click();
  await page.keyboard.type("kept after Window");
  await page.close();
  const next = await context.newPage();
  await next.goto(`${run.service.origin}/lists/${list.id}`);
  await row(next, "Window").waitFor();
  await eventually(async () => (await descriptionOf("Window")) === "kept after Window", {
    what: "for the text typed before the window closed",
  });

  // The connection drops while typing: the text waits in the outbox and arrives once back.
  await openRow(next, "Offline");
  await context.setOffline(true);
  const reconnect = await cutOffService(context, run.web);
  await descriptionField(next).click();
  await next.keyboard.type("kept after Offline");
  await next.keyboard.press("Escape");
  await next.keyboard.press("Escape");
  await panel(next).waitFor({ state: "detached" });
  await next.getByText(/Offline · 1 pending/).waitFor();
  await reconnect();
  await context.setOffline(false);
  await eventually(
    async () =>
      (await serviceTaskFromNode(context, run.service.origin, tasks.Offline.id)).description ===
      "kept after Offline",
    { timeoutMs: 30000, what: "for the offline text to reach the service" },
  );
});

test(
  "offline edits survive a restart and reach the service in order, once each",
  { skip },
  async () => {
    const { page, context } = run.browser;
    await signUp(page, run.service.origin, uniqueEmail("editor-offline"));
    const list = await newList(page, "Home");
    const task = await newTask(page, {
      title: "Fix the tap",
      listId: list.id,
      startAt: new Date().toISOString(),
    });
    await openList(page, list);
    await openRow(page, "Fix the tap");
    const before = (await serviceTaskFromNode(context, run.service.origin, task.id, "/activity"))
      .length;

    await context.setOffline(true);
    const reconnect = await cutOffService(context, run.web);
    const editor = panel(page);
    await titleField(page).fill("Fix the kitchen tap");
    await titleField(page).press("Enter");
    await titleField(page).fill("Fix the bathroom tap");
    await titleField(page).press("Enter");
    await editor.getByLabel("Priority", { exact: true }).selectOption({ label: "High" });
    await editor.getByLabel("Labels / contexts", { exact: true }).fill("@home");
    await editor.getByLabel("Labels / contexts", { exact: true }).press("Enter");
    await row(page, "Fix the bathroom tap").getByRole("img", { name: "P3 · High" }).waitFor();
    await page.getByText("Offline · 4 pending").waitFor();
    // The offline snapshot is written a second after the cache settles.
    await page.waitForTimeout(1800);

    // A restart without the service: the edits are there.
    await page.reload();
    await row(page, "Fix the bathroom tap").waitFor();
    await row(page, "Fix the bathroom tap").getByRole("img", { name: "P3 · High" }).waitFor();
    await page.getByText("Offline · 4 pending").waitFor();
    assert.equal(
      (await serviceTaskFromNode(context, run.service.origin, task.id)).title,
      "Fix the tap",
    );

    await reconnect();
    await context.setOffline(false);
    await eventually(
      async () => {
        const t = await serviceTaskFromNode(context, run.service.origin, task.id);
        return (
          t.title === "Fix the bathroom tap" && t.priority === 3 && t.contextTags[0] === "@home"
        );
      },
      { timeoutMs: 30000, what: "for the queued edits to reach the service" },
    );
    await page.getByText(/Offline|Syncing/).waitFor({ state: "detached" });
    // In order and once each: the history has the four edits, the titles in the order typed.
    const history = await serviceTaskFromNode(context, run.service.origin, task.id, "/activity");
    const added = history.slice(0, history.length - before).reverse();
    assert.deepEqual(
      added.map((e) => [e.kind, e.detail]),
      [
        ["edited", "Title"],
        ["edited", "Title"],
        ["edited", "Priority"],
        ["edited", "Labels"],
      ],
    );
    assert.deepEqual(
      added.slice(0, 2).map((e) => [e.changes[0].from, e.changes[0].to]),
      [
        ["Fix the tap", "Fix the kitchen tap"],
        ["Fix the kitchen tap", "Fix the bathroom tap"],
      ],
    );
  },
);

test(
  "two devices: a comment shows on the other's next look; edits of different fields both stay",
  { skip },
  async () => {
    const a = run.browser.page;
    const email = uniqueEmail("editor-devices");
    await signUp(a, run.service.origin, email);
    const list = await newList(a, "Shared");
    const task = await newTask(a, {
      title: "Quarterly review",
      listId: list.id,
      startAt: new Date().toISOString(),
    });
    const second = await launchChromium();
    try {
      const b = second.page;
      await signIn(b, run.service.origin, email);
      for (const page of [a, b]) {
        await openList(page, list);
        await openRow(page, "Quarterly review");
      }

      // A comments; B sees it once it looks again.
      await panel(a)
        .getByRole("textbox", { name: /Write a comment/ })
        .fill("Draft is in the folder");
      await a.keyboard.press("Control+Enter");
      await panel(a).getByText("Draft is in the folder").waitFor();
      await eventually(
        async () => (await api(a, "GET", `/tasks/${task.id}/comments`)).length === 1,
        {
          what: "for the comment to reach the service",
        },
      );
      // (Live updates may already have brought it; a fresh look always does.)
      await b.reload();
      await openRow(b, "Quarterly review");
      await panel(b).getByText("Draft is in the folder").waitFor();
      await panel(b).getByRole("heading", { name: "Comments · 1" }).waitFor();

      // Both change the task at once, each a different field, each from the copy it has.
      await panel(a).getByLabel("Priority", { exact: true }).selectOption({ label: "High" });
      await titleField(b).fill("Quarterly review with finance");
      await titleField(b).press("Enter");
      await serviceHas(
        a,
        task.id,
        (t) => t.priority === 3 && t.title === "Quarterly review with finance",
        "for both edits to be on the service",
      );
      // Opened again, A's panel reads both (the task is read afresh on every opening).
      await panel(a).getByRole("button", { name: "Close" }).first().click();
      await panel(a).waitFor({ state: "detached" });
      // A's list already reads B's new title (live updates); its row opens the task.
      await row(a, "Quarterly review with finance").waitFor();
      await pressRow(a, "Quarterly review with finance");
      await waitForTitle(a, "Quarterly review with finance");
      assert.equal(await panel(a).getByLabel("Priority", { exact: true }).inputValue(), "3");
    } finally {
      await second.close();
    }
  },
);

test(
  "dependencies: a loop of three is refused; a blocked task says so in its row",
  { skip },
  async () => {
    const { page } = run.browser;
    await signUp(page, run.service.origin, uniqueEmail("editor-deps"));
    const list = await newList(page, "Launch");
    const started = { listId: list.id, startAt: new Date().toISOString() };
    for (const title of ["Ship", "Test", "Build"]) await newTask(page, { title, ...started });
    await openList(page, list);

    async function waitsOn(title, blocker) {
      await openRow(page, title);
      await openSection(page, "Blocked by");
      await panel(page)
        .getByRole("combobox", { name: "Add a task this one waits on" })
        .fill(blocker);
      await panel(page).getByRole("option", { name: blocker }).click();
    }
    await waitsOn("Ship", "Test");
    await panel(page)
      .getByRole("button", { name: /^Blocked by/ })
      .getByText("Blocked")
      .waitFor();
    await waitsOn("Test", "Build");
    await waitsOn("Build", "Ship");
    await page.locator(".toast", { hasText: '"Ship" already waits on this task' }).waitFor();
    await panel(page).getByText("Nothing — this task is free to start.").waitFor();
    await panel(page).getByRole("heading", { name: "Blocking · 1" }).waitFor();

    for (const title of ["Ship", "Test"]) {
      await row(page, title).locator(".tuvo-badge--blocked", { hasText: "Blocked" }).waitFor();
    }
    assert.equal(await row(page, "Build").locator(".tuvo-badge--blocked").count(), 0);
    // Done with what it waits on, a task is free again.
    await row(page, "Build").getByRole("button", { name: "Mark as complete" }).click();
    await row(page, "Test").locator(".tuvo-badge--blocked").waitFor({ state: "detached" });
  },
);

test("pictures: the panel beside a list and a board, light and dark", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("editor-shots"));
  const list = await newList(page, "Launch plan");
  const statuses = await api(page, "GET", "/statuses");
  const started = { listId: list.id, startAt: new Date().toISOString() };
  const main = await newTask(page, {
    title: "Write the launch announcement",
    description: "Draft for **Tuesday**: the story, three screenshots and the pricing note.",
    priority: 3,
    effort: 60,
    contextTags: ["@desk"],
    dueAt: new Date(Date.now() + 2 * 86400e3).toISOString(),
    statusId: statuses[1].id,
    ...started,
  });
  const review = await newTask(page, {
    title: "Review pricing copy",
    statusId: statuses[0].id,
    ...started,
  });
  for (const title of ["Record the walkthrough", "Book the photographer"]) {
    await newTask(page, { title, statusId: statuses[0].id, ...started });
  }
  await api(page, "POST", `/tasks/${main.id}/subtasks`, {
    id: crypto.randomUUID(),
    title: "Pick the screenshots",
  });
  await api(page, "POST", `/tasks/${main.id}/dependencies`, {
    dependsOnId: review.id,
  });
  await api(page, "POST", `/tasks/${main.id}/comments`, {
    body: "Marketing wants it by Monday.",
  });

  for (const theme of ["light", "dark"]) {
    for (const view of ["list", "board"]) {
      await page.goto(`${run.service.origin}/lists/${list.id}?view=${view}`);
      await useTheme(page, theme);
      const shown =
        view === "board"
          ? page.locator(".bd-card").filter({ hasText: "Write the launch announcement" })
          : row(page, "Write the launch announcement");
      await shown.waitFor();
      if (view === "board") {
        await shown.locator(".bd-card__title-text").click();
        await waitForTitle(page, "Write the launch announcement");
      } else {
        await openRow(page, "Write the launch announcement");
      }
      await openSection(page, "Blocked by");
      await panel(page).getByText("Review pricing copy").waitFor();
      await panel(page).getByText("Marketing wants it by Monday.").waitFor();
      assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), theme);
      const box = await panel(page).boundingBox();
      const viewBox = await page.locator(".frame-main").boundingBox();
      assert.ok(
        box.width >= 340 && box.x > viewBox.x + viewBox.width - 1,
        "the panel stands beside the view",
      );
      await shown.waitFor();
      await panel(page).evaluate((el) => {
        el.scrollTop = 0;
      });
      await settled(page);
      await saveScreenshot(page, `editor-${view}-${theme}`);
      await panel(page).getByRole("button", { name: "Close" }).first().click();
      await panel(page).waitFor({ state: "detached" });
    }
  }
});
