// The notes page in Chromium against the real service: a new user writes a note with Markdown
// shortcuts, links two notes with a wikilink and follows it, renames the target (the link still
// resolves), files a note into a folder by dragging it, archives, restores and deletes, and
// exports the vault as a ZIP that unzip and the interface's own reader both read.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { saveScreenshot } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import { eventually, signUp, uniqueEmail } from "./list-steps.mjs";
import {
  editorSurface,
  noteRow,
  openNotes,
  serviceNote,
  titleField,
  waitSaved,
} from "./notes-steps.mjs";

const run = serviceWithFreshBrowsers({ endShots: "notes-end" });
const { skip } = run;

async function newNote(page, title) {
  await page.getByRole("button", { name: "Create new" }).click();
  await page.getByRole("menuitem", { name: "New note" }).click();
  await titleField(page).waitFor();
  await eventually(
    async () => /^Untitled \d+$/.test(await titleField(page).inputValue()),
    {
      what: "for the new note to open",
    },
  );
  await titleField(page).fill(title);
  await editorSurface(page).click();
}

test(
  "write, link, follow, rename, drag into a folder, archive, restore, delete",
  { skip },
  async () => {
    const { page } = run.browser;
    await signUp(page, run.service.origin, uniqueEmail("notes"));
    await openNotes(page, run.service.origin);
    await page.getByText("Start your first note").waitFor();

    await newNote(page, "Plan");
    await page.keyboard.type(
      "# Goals\nShip the **vault** today\n- first\nsecond",
    );
    await editorSurface(page).locator("h1", { hasText: "Goals" }).waitFor();
    await editorSurface(page).locator("strong", { hasText: "vault" }).waitFor();
    assert.equal(await editorSurface(page).locator("ul > li").count(), 2);
    await waitSaved(page);
    assert.equal(
      (await serviceNote(page, "Plan")).content,
      "# Goals\n\nShip the **vault** today\n\n- first\n- second",
    );

    await newNote(page, "Journal");
    await page.keyboard.type("See [[Plan]] soon");
    const chip = editorSurface(page).locator(".md-wikilink", {
      hasText: "Plan",
    });
    await chip.waitFor();
    assert.equal(await chip.getAttribute("title"), "Open note");
    await waitSaved(page);
    assert.equal(
      (await serviceNote(page, "Journal")).content,
      "See [[Plan]] soon",
    );

    // Follow the link, then rename its target: the link follows.
    await chip.click();
    await eventually(
      async () => (await titleField(page).inputValue()) === "Plan",
      { what: "to open Plan" },
    );
    await titleField(page).fill("Roadmap");
    await waitSaved(page);
    await eventually(
      async () =>
        (await serviceNote(page, "Journal"))?.content ===
        "See [[Roadmap]] soon",
      {
        what: "for the link to follow the rename",
      },
    );
    await noteRow(page, "Journal").click();
    const renamed = editorSurface(page).locator(".md-wikilink", {
      hasText: "Roadmap",
    });
    await renamed.waitFor();
    assert.equal(await renamed.getAttribute("title"), "Open note");
    await renamed.click();
    await eventually(
      async () => (await titleField(page).inputValue()) === "Roadmap",
      { what: "to open Roadmap" },
    );

    // A folder, then a drag into it.
    await page.getByRole("button", { name: "Create new" }).click();
    await page.getByRole("menuitem", { name: "New folder" }).click();
    await page.getByRole("textbox", { name: "Folder name…" }).fill("Work");
    await page.getByRole("button", { name: "Create", exact: true }).click();
    const folder = page
      .locator(".nv-folder")
      .filter({ has: page.locator(".nv-folder-name", { hasText: /^Work$/ }) });
    await folder.waitFor();
    await noteRow(page, "Journal").dragTo(folder.locator(".nv-folder-head"), {
      steps: 12,
    });
    await folder.locator(".nv-note-title", { hasText: "Journal" }).waitFor();
    await eventually(
      async () => (await serviceNote(page, "Journal"))?.folder === "Work",
      {
        what: "for the move to reach the service",
      },
    );
    await saveScreenshot(page, "notes-vault");

    // Archive, restore, delete.
    await noteRow(page, "Journal").click();
    await page.getByRole("button", { name: "Archive", exact: true }).click();
    await eventually(
      async () => (await serviceNote(page, "Journal"))?.isArchived === true,
      { what: "archive" },
    );
    await page.getByRole("button", { name: /^Archived/ }).click();
    await page
      .locator(".nv-bin")
      .getByRole("button", { name: "Restore note" })
      .click();
    await eventually(
      async () => (await serviceNote(page, "Journal"))?.isArchived === false,
      { what: "restore" },
    );
    await noteRow(page, "Journal").click();
    await eventually(
      async () => (await titleField(page).inputValue()) === "Journal",
      { what: "to open Journal" },
    );
    await page.getByRole("button", { name: "Delete", exact: true }).click();
    await page.getByText("Delete this note?").waitFor();
    await page
      .locator(".np-confirm")
      .getByRole("button", { name: "Delete", exact: true })
      .click();
    await noteRow(page, "Journal").waitFor({ state: "detached" });
    await eventually(
      async () => (await serviceNote(page, "Journal")) === null,
      { what: "delete" },
    );
  },
);

test(
  "export the vault as a ZIP that unzip and the interface's reader read",
  { skip },
  async () => {
    const { page, context } = run.browser;
    await context.addInitScript(() => {
      window.__TUVO_TEST_HOOK__ = true;
    });
    await signUp(page, run.service.origin, uniqueEmail("export"));
    await openNotes(page, run.service.origin);
    await newNote(page, "Ideas");
    await page.keyboard.insertText("x".repeat(5000));
    await waitSaved(page);
    await newNote(page, "Plan");
    await page.keyboard.type("Plan ünïcode ✓");
    await page.getByRole("combobox", { name: "Folder" }).fill("Work/Q1");
    await waitSaved(page);
    const downloading = page.waitForEvent("download");
    await page.getByRole("button", { name: "Export all notes (.zip)" }).click();
    const download = await downloading;
    assert.equal(download.suggestedFilename(), "Notes.zip");
    const dir = await mkdtemp(join(tmpdir(), "tuvo-notes-export-"));
    try {
      const file = join(dir, "Notes.zip");
      await download.saveAs(file);
      execFileSync("unzip", ["-tq", file]);
      const names = execFileSync("unzip", ["-Z1", file])
        .toString()
        .trim()
        .split("\n")
        .sort();
      assert.deepEqual(names, ["Ideas.md", "Work/Q1/Plan.md"]);
      // The interface's reader (the one imports use) reads the same bytes back.
      const bytes = [...(await readFile(file))];
      const files = await page.evaluate(
        (data) => window.__tuvoNotes.readZip(new Uint8Array(data)),
        bytes,
      );
      assert.deepEqual(files.map((f) => [f.path, f.content.length]).sort(), [
        ["Ideas.md", 5000],
        ["Work/Q1/Plan.md", "Plan ünïcode ✓".length],
      ]);
    } finally {
      await rm(dir, { recursive: true, force: true });
    }
  },
);
