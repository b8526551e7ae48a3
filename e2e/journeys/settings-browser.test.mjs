// The settings page's import and export in Chromium against the real service: files of a few
// hundred items in the shapes TickTick, Todoist and Microsoft To Do write, uploaded through the
// page, come in with the right counts, nesting, completion and dates; an Obsidian vault with
// nested folders and its hidden settings folder imports its notes, says what it skipped, and its
// wikilinks resolve; a replace with a broken file leaves the workspace as it was; and a workspace
// export, imported with "Replace" into a fresh account, exports again as the same document.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { saveScreenshot } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import {
  microsoftTodoLists,
  tickTickBackup,
  todoistBackup,
} from "../lib/import-fixtures.mjs";
import { test } from "../lib/journey.mjs";
import { api, eventually, signUp, uniqueEmail } from "./list-steps.mjs";
import { editorSurface, noteRow, openNotes } from "./notes-steps.mjs";
import {
  choose,
  openGroup,
  openSettings,
  source,
  withoutIds,
  workspace,
} from "./settings-steps.mjs";

const run = serviceWithFreshBrowsers({ endShots: "settings-end" });
const { skip } = run;

const asFile = (name, value) => ({
  name,
  mimeType: "application/json",
  buffer: Buffer.from(JSON.stringify(value)),
});

async function start(page, name) {
  await signUp(page, run.service.origin, uniqueEmail(name));
  await openSettings(page, run.service.origin);
  await openGroup(page, "Import & transfer");
}

const byTitle = (document) => new Map(document.tasks.map((t) => [t.title, t]));

test(
  "a Todoist backup of 300 tasks comes in with its projects, sections and dates",
  { skip },
  async () => {
    const { page } = run.browser;
    await start(page, "todoist");
    const { data, expected } = todoistBackup({ tasks: 300 });
    await choose(page, "Upload Todoist export", asFile("todoist.json", data));
    await source(page, "Todoist")
      .getByText(
        `Imported ${expected.lists} lists, ${expected.tasks} tasks (${expected.completed} completed, +${expected.subtasks} subtasks), ${expected.sections} sections.`,
      )
      .waitFor();
    await saveScreenshot(page, "settings-todoist-imported");

    const doc = await workspace(page);
    const lists = new Map(doc.lists.map((l) => [l.name, l]));
    assert.equal(doc.lists.length, expected.lists + 1); // Todoist's Inbox went into the Inbox
    assert.equal(
      lists.get("Project 3").parentListId,
      lists.get("Project 2").id,
    );
    assert.equal(doc.tasks.length, expected.tasks + expected.subtasks);
    const tasks = byTitle(doc);
    assert.equal(tasks.get("Task 0").listId, lists.get("Inbox").id);
    assert.equal(
      tasks.get("Step of task 5").parentTaskId,
      tasks.get("Task 5").id,
    );
    assert.equal(
      doc.tasks.filter((t) => t.completedAt).length,
      expected.completed,
    );
    assert.ok(tasks.get("Task 3").completedAt);
    assert.equal(tasks.get("Task 16").recurrence.freq, "day");
    assert.deepEqual(tasks.get("Task 4").recurrence, {
      mode: "afterCompletion",
      freq: "week",
      interval: 2,
    });
    const dueDay = new Date(tasks.get("Task 8").dueAt);
    assert.equal(`${dueDay.getHours()}:${dueDay.getMinutes()}`, "23:59"); // a day without a time
    assert.equal(dueDay.getDate(), 12);
    const timed = new Date(tasks.get("Task 12").dueAt);
    assert.equal(`${timed.getHours()}:${timed.getMinutes()}`, "15:30");
    const doing = doc.statuses.find(
      (s) => s.name === "Doing" && s.listId === lists.get("Project 1").id,
    );
    assert.equal(tasks.get("Task 1").statusId, doing.id);
  },
);

test(
  "a TickTick backup of 300 tasks keeps folders, columns and checklists",
  { skip },
  async () => {
    const { page } = run.browser;
    await start(page, "ticktick");
    const { data, expected } = tickTickBackup({ tasks: 300 });
    await choose(page, "Upload TickTick export", asFile("ticktick.json", data));
    await source(page, "TickTick")
      .getByText(
        `Imported ${expected.lists} lists, ${expected.tasks} tasks (${expected.completed} completed, +${expected.subtasks} subtasks), ${expected.statuses} board columns.`,
      )
      .waitFor();
    const doc = await workspace(page);
    const lists = new Map(doc.lists.map((l) => [l.name, l]));
    assert.equal(lists.get("Personal").isFolder, true);
    assert.equal(lists.get("List 0").parentListId, lists.get("Personal").id);
    assert.equal(lists.get("List 3").parentListId, null);
    const tasks = byTitle(doc);
    assert.equal(tasks.get("Item 0 of 4").parentTaskId, tasks.get("Tick 4").id);
    assert.ok(tasks.get("Item 0 of 8").completedAt);
    assert.equal(tasks.get("Item 1 of 8").completedAt, null);
    assert.ok(tasks.get("Tick 5").completedAt);
    assert.equal(tasks.get("Tick 9").listId, lists.get("Inbox").id);
    const column = doc.statuses.find((s) => s.name === "Doing");
    assert.equal(tasks.get("Tick 4").statusId, column.id);
    assert.deepEqual(tasks.get("Tick 1").recurrence, {
      mode: "fixed",
      freq: "week",
      interval: 1,
      weekdays: [1, 4],
    });
    assert.equal(tasks.get("Tick 1").dueAt, "2024-06-14T08:00:00.000Z");
    const allDay = new Date(tasks.get("Tick 3").dueAt);
    assert.equal(`${allDay.getHours()}:${allDay.getMinutes()}`, "23:59");
  },
);

test(
  "Microsoft To Do lists of 300 tasks keep their steps and due days",
  { skip },
  async () => {
    const { page } = run.browser;
    await start(page, "mstodo");
    const { data, expected } = microsoftTodoLists({ tasks: 300 });
    await choose(
      page,
      "Upload Microsoft To Do export",
      asFile("todo.json", data),
    );
    await source(page, "Microsoft To Do")
      .getByText(
        `Imported ${expected.lists} lists, ${expected.tasks} tasks (${expected.completed} completed, +${expected.subtasks} steps).`,
      )
      .waitFor();
    const doc = await workspace(page);
    const lists = new Map(doc.lists.map((l) => [l.name, l]));
    const tasks = byTitle(doc);
    assert.equal(tasks.get("Todo 0").listId, lists.get("Inbox").id);
    assert.equal(tasks.get("Todo 1").listId, lists.get("Shopping 1").id);
    assert.equal(tasks.get("Step A of 5").parentTaskId, tasks.get("Todo 5").id);
    assert.ok(tasks.get("Step A of 5").completedAt);
    assert.ok(tasks.get("Todo 7").completedAt);
    assert.equal(tasks.get("Todo 4").description, "Body of **4**");
    const due = new Date(tasks.get("Todo 3").dueAt);
    assert.equal(due.getDate(), 20);
    assert.equal(`${due.getHours()}:${due.getMinutes()}`, "23:59");
  },
);

test(
  "an Obsidian vault imports its notes, says what it skipped, and its links resolve",
  { skip },
  async () => {
    const { page } = run.browser;
    await start(page, "obsidian");
    const vault = await mkdtemp(join(tmpdir(), "tuvo-vault-"));
    try {
      const root = join(vault, "My Vault");
      const files = {
        ".obsidian/app.json": '{"alwaysUpdateLinks":true}',
        ".obsidian/workspace.json": "{}",
        "Home.md":
          "---\ntags: [start]\n---\nWelcome. Go to [[Projects/Garden|the garden]] or [[Roses]].",
        "Projects/Garden.md": "# Garden\nSee [[Roses]] and ![[plan.png]]",
        "Projects/Flowers/Roses.md": "Back [[Home]]. #flowers",
        "Projects/plan.png": "\x89PNG",
        "Board.canvas": "{}",
      };
      for (const [path, content] of Object.entries(files)) {
        await mkdir(join(root, path, ".."), { recursive: true });
        await writeFile(join(root, path), content);
      }
      await choose(page, "Choose Obsidian vault", root);
      await source(page, "Obsidian")
        .getByText("Imported 3 notes across 2 folders (4 files skipped).")
        .waitFor();
    } finally {
      await rm(vault, { recursive: true, force: true });
    }
    await openNotes(page, run.service.origin);
    await noteRow(page, "Home").click();
    for (const label of ["the garden", "Roses"]) {
      const chip = editorSurface(page).locator(".md-wikilink", {
        hasText: label,
      });
      await chip.waitFor();
      assert.equal(await chip.getAttribute("title"), "Open note", label);
    }
    await editorSurface(page)
      .locator(".md-wikilink", { hasText: "the garden" })
      .click();
    await eventually(
      async () =>
        (await page
          .getByRole("textbox", { name: "Title", exact: true })
          .inputValue()) === "Garden",
      { what: "the link to open Garden" },
    );
    await editorSurface(page)
      .getByText("attachment not imported: plan.png")
      .waitFor();
    await saveScreenshot(page, "settings-obsidian-linked");
  },
);

test(
  "replacing the workspace with a broken file leaves it as it was",
  { skip },
  async () => {
    const { page } = run.browser;
    await start(page, "broken");
    const list = await api(page, "POST", "/lists", { name: "Keep" });
    await api(page, "POST", "/tasks", { title: "Still here", listId: list.id });
    const before = await workspace(page);
    const broken = todoistBackup({ tasks: 20 }).data;
    broken.items[3].parent_id = broken.items[3].id; // a task inside itself
    const todoist = source(page, "Todoist");
    await todoist
      .getByRole("switch", { name: "Replace my current workspace first" })
      .click();
    await choose(page, "Upload Todoist export", asFile("broken.json", broken));
    await todoist
      .getByText(/^Import failed: The task "Task 2" is nested inside itself\./)
      .waitFor();
    const tick = source(page, "TickTick");
    await tick
      .getByRole("switch", { name: "Replace my current workspace first" })
      .click();
    await choose(page, "Upload TickTick export", {
      name: "cut.json",
      mimeType: "application/json",
      buffer: Buffer.from('{"projects": [{"id": "a", "name": "Cut off'),
    });
    await tick.getByText(/^Import failed: /).waitFor();
    const after = await workspace(page);
    assert.deepEqual(
      { ...after, exportedAt: null },
      { ...before, exportedAt: null },
    );
  },
);

test(
  "export, import with Replace into a fresh account, export: the same workspace",
  { skip },
  async () => {
    const { page, context } = run.browser;
    await start(page, "roundtrip");
    await choose(
      page,
      "Upload Todoist export",
      asFile("todoist.json", todoistBackup({ tasks: 120 }).data),
    );
    await source(page, "Todoist")
      .getByText(/^Imported /)
      .waitFor();
    await openGroup(page, "Backup");
    const [download] = await Promise.all([
      page.waitForEvent("download"),
      page.getByRole("button", { name: "Export JSON" }).click(),
    ]);
    assert.match(
      download.suggestedFilename(),
      /^tuvo-workspace-\d{4}-\d{2}-\d{2}\.json$/,
    );
    const exported = JSON.parse(await readFile(await download.path(), "utf8"));
    assert.equal(exported.format, "tuvo-workspace");

    // A fresh account on a fresh page of this browser.
    await context.clearCookies();
    await start(page, "roundtrip-b");
    await openGroup(page, "Backup");
    await page.getByRole("radio", { name: "Replace" }).click();
    await choose(page, "Import JSON", asFile("export.json", exported));
    await page
      .getByText(
        `Imported ${exported.lists.length} lists, ${exported.statuses.length} statuses, ${exported.tasks.length} tasks.`,
      )
      .waitFor();
    const again = await workspace(page);
    assert.deepEqual(withoutIds(again), withoutIds(exported));
  },
);
