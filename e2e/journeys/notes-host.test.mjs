// The notes page in the real desktop host (WebKitWebDriver): write a note with Markdown
// shortcuts, link a second note to it with a wikilink and follow the link, rename the target
// (the link still resolves), drag a note into a folder, archive, restore and delete; then export
// the vault through the host's transport and read the ZIP back with the interface's reader and
// with unzip.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { saveArtifact } from "../lib/chromium.mjs";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";
import {
  PASSWORD,
  pressButton,
  typeInto,
  uniqueEmail,
  waitForFrame,
  waitForText,
} from "./auth-host-steps.mjs";

const available = () => hostAvailable() && existsSync(SERVER_BINARY);
const skip = available() ? false : "the host or the service is not built";

let dataHome;
let service;
let host;

before(async () => {
  if (skip) return;
  dataHome = await mkdtemp(join(tmpdir(), "tuvo-notes-host-"));
});

after(async () => {
  await host?.stop();
  await service?.stop();
  if (service) await rm(service.dataDir, { recursive: true, force: true });
  if (dataHome) await rm(dataHome, { recursive: true, force: true });
});

/** Calls `api.<name>(...args)` through the interface's request layer (the host's transport). */
function callApi(session, name, args = []) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__tuvoProtocol.api[arguments[0]](...arguments[1]).then(
       (value) => done({ value }), (error) => done({ error: String(error.message) }));`,
    [name, args],
  );
}

async function serviceNote(session, title) {
  for (const archived of [false, true]) {
    const { value: rows } = await session.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__tuvoProtocol.request("GET", arguments[0]).then((value) => done({ value }));`,
      [`/notes${archived ? "?archived=true" : ""}`],
    );
    const row = rows.find((r) => r.title === title);
    if (row) {
      const { value } = await session.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         window.__tuvoProtocol.request("GET", arguments[0]).then((value) => done({ value }));`,
        [`/notes/${row.id}`],
      );
      return value;
    }
  }
  return null;
}

async function until(what, check, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (await check()) return;
    if (Date.now() > deadline) throw new Error(`timed out waiting ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

const titleValue = (session) =>
  session.executeScript(
    `return document.querySelector('input[aria-label="Title"]')?.value ?? null;`,
  );

async function newNote(session, title) {
  await pressButton(session, "Create new");
  await session.waitFor(
    `return !!document.querySelector('[role="menuitem"]');`,
  );
  await session.executeScript(
    `[...document.querySelectorAll('[role="menuitem"]')].find((i) => i.textContent.trim() === "New note").click();`,
  );
  await until("for the new note", async () =>
    /^Untitled \d+$/.test((await titleValue(session)) ?? ""),
  );
  await session.executeScript(
    `document.querySelector('input[aria-label="Title"]').select();`,
  );
  await typeInto(session, 'input[aria-label="Title"]', title);
}

const chipTitle = (session, label) =>
  session.executeScript(
    `const c = [...document.querySelectorAll(".rne-surface .md-wikilink")].find((c) => c.textContent === arguments[0]);
     return c ? c.title : null;`,
    [label],
  );

test(
  "in the desktop host: write, link, rename, drag, archive, restore, delete, export",
  { skip },
  async () => {
    service = await startService({ web: false });
    host = await launchHost({ serviceOrigin: service.origin, dataHome });
    const session = host.session;

    await waitForText(session, "under control");
    await typeInto(session, 'input[name="email"]', uniqueEmail("notes-host"));
    await typeInto(session, 'input[name="password"]', PASSWORD);
    await pressButton(session, "Sign up");
    assert.equal(await waitForFrame(session), "/dashboard");
    await session.executeScript(
      'localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();',
    );
    await session.waitFor(
      "return !!window.__tuvoProtocol && !!document.querySelector('nav');",
    );
    // The notes page's module, loaded from here on, offers its test probe (the ZIP reader).
    await session.executeScript(
      `window.__TUVO_TEST_HOOK__ = true;
     history.pushState({}, "", "/notes"); dispatchEvent(new PopStateEvent("popstate"));`,
    );
    await waitForText(session, "Start your first note");

    await newNote(session, "Plan");
    await typeInto(
      session,
      ".rne-surface",
      "# Goals\uE007Ship the **vault** today",
    );
    await session.waitFor(
      `return !!document.querySelector(".rne-surface h1") && !!document.querySelector(".rne-surface strong");`,
    );
    let plan = null;
    await until("Plan saved", async () => {
      plan = await serviceNote(session, "Plan");
      return plan?.content === "# Goals\n\nShip the **vault** today";
    }).catch((error) => {
      throw new Error(`${error.message}: ${JSON.stringify(plan)}`);
    });

    await newNote(session, "Journal");
    await typeInto(session, ".rne-surface", "See [[Plan]] soon");
    await until(
      "the chip",
      async () => (await chipTitle(session, "Plan")) === "Open note",
    );
    await until(
      "Journal saved",
      async () =>
        (await serviceNote(session, "Journal"))?.content ===
        "See [[Plan]] soon",
    );

    // Follow the link (the chip opens on the mouse press), then rename Plan.
    const chip = await session.findCss(".rne-surface .md-wikilink");
    await session.click(chip);
    await until(
      "Plan to open",
      async () => (await titleValue(session)) === "Plan",
    );
    await session.executeScript(
      `document.querySelector('input[aria-label="Title"]').select();`,
    );
    await typeInto(session, 'input[aria-label="Title"]', "Roadmap");
    await until(
      "the link to follow",
      async () =>
        (await serviceNote(session, "Journal"))?.content ===
        "See [[Roadmap]] soon",
    );
    await session.executeScript(
      `[...document.querySelectorAll(".nv-note")].find((r) => r.querySelector(".nv-note-title").textContent === "Journal").click();`,
    );
    await until(
      "the renamed chip",
      async () => (await chipTitle(session, "Roadmap")) === "Open note",
    );

    // A folder, and a drag of Journal into it.
    await pressButton(session, "Create new");
    await session.waitFor(
      `return !!document.querySelector('[role="menuitem"]');`,
    );
    await session.executeScript(
      `[...document.querySelectorAll('[role="menuitem"]')].find((i) => i.textContent.trim() === "New folder").click();`,
    );
    await typeInto(session, 'input[aria-label="Folder name…"]', "Work");
    await session.executeScript(
      `[...document.querySelectorAll(".nv-composer button")].find((b) => b.textContent.trim() === "Create").click();`,
    );
    await session.waitFor(
      `return [...document.querySelectorAll(".nv-folder-name")].some((n) => n.textContent === "Work");`,
    );
    const journalRow = await session.executeScript(
      `const r = [...document.querySelectorAll(".nv-note")].find((r) => r.querySelector(".nv-note-title").textContent === "Journal");
     r.id = "drag-journal"; return true;`,
    );
    assert.ok(journalRow);
    await session.executeScript(
      `document.querySelector(".nv-folder .nv-folder-head").id = "drop-work";`,
    );
    await session.dragAndDrop(
      await session.findCss("#drag-journal"),
      await session.findCss("#drop-work"),
    );
    await until(
      "Journal in Work",
      async () => (await serviceNote(session, "Journal"))?.folder === "Work",
    );
    await saveArtifact("notes-host-vault", await session.screenshot());

    // Archive, restore, delete.
    await session.executeScript(
      `[...document.querySelectorAll(".nv-note")].find((r) => r.querySelector(".nv-note-title").textContent === "Journal").click();`,
    );
    await until(
      "Journal open",
      async () => (await titleValue(session)) === "Journal",
    );
    await pressButton(session, "Archive");
    await until(
      "archived",
      async () => (await serviceNote(session, "Journal"))?.isArchived === true,
    );
    await pressButton(session, "Archived");
    await pressButton(session, "Restore note");
    await until(
      "restored",
      async () => (await serviceNote(session, "Journal"))?.isArchived === false,
    );
    await session.executeScript(
      `[...document.querySelectorAll(".nv-note")].find((r) => r.querySelector(".nv-note-title")?.textContent === "Journal").click();`,
    );
    await until(
      "Journal open again",
      async () => (await titleValue(session)) === "Journal",
    );
    await session.executeScript(
      `[...document.querySelectorAll(".np-foot button")].find((b) => b.textContent.trim() === "Delete").click();`,
    );
    await session.executeScript(
      `[...document.querySelectorAll(".np-confirm button")].find((b) => b.textContent.trim() === "Delete").click();`,
    );
    await until(
      "deleted",
      async () => (await serviceNote(session, "Journal")) === null,
    );

    // The export through the host's transport (the bytes in base64 across the bridge), read back
    // by the interface and by unzip.
    const exported = await session.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__tuvoProtocol.api.exportAllNotes().then((file) => {
         let text = "";
         for (const byte of file.bytes) text += String.fromCharCode(byte);
         done({ value: { filename: file.filename, dataBase64: btoa(text) } });
       }, (error) => done({ error: String(error.message) }));`,
    );
    assert.ok(exported.value, JSON.stringify(exported));
    assert.equal(exported.value.filename, "Notes.zip");
    const dir = await mkdtemp(join(tmpdir(), "tuvo-notes-host-zip-"));
    try {
      const file = join(dir, "Notes.zip");
      await writeFile(file, Buffer.from(exported.value.dataBase64, "base64"));
      execFileSync("unzip", ["-tq", file]);
      assert.deepEqual(
        execFileSync("unzip", ["-Z1", file])
          .toString()
          .trim()
          .split("\n")
          .sort(),
        ["Roadmap.md", "Work/Untitled 1.md"],
      );
    } finally {
      await rm(dir, { recursive: true, force: true });
    }
    const read = await session.executeScript(
      `const text = atob(arguments[0]);
     const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
     return window.__tuvoNotes.readZip(bytes).sort((a, b) => a.path.localeCompare(b.path));`,
      [exported.value.dataBase64],
    );
    assert.deepEqual(read, [
      { path: "Roadmap.md", content: "# Goals\n\nShip the **vault** today" },
      { path: "Work/Untitled 1.md", content: "" },
    ]);
  },
);
