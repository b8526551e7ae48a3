// The task editor in the real desktop host (WebKitWebDriver): open a task from its row, rename
// it, set its priority, type in its description and close the panel with Escape while the text
// area still has the caret, type a title and press Close mid-word; every change shows in the row
// at once, is on the service, and is read back after a reload.
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { saveArtifact } from "../lib/chromium.mjs";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";
import {
  PASSWORD,
  pressButton,
  transitionsSettled,
  typeInto,
  uniqueEmail,
  waitForFrame,
  waitForText,
} from "./auth-host-steps.mjs";

const available = () => hostAvailable() && existsSync(SERVER_BINARY);
const skip = available() ? false : "the host or the service is not built";
const ENTER = "\uE007";

let dataHome;
let service;
let host;

before(async () => {
  if (skip) return;
  dataHome = await mkdtemp(join(tmpdir(), "tuvo-editor-host-"));
});

after(async () => {
  await host?.stop();
  await service?.stop();
  if (service) await rm(service.dataDir, { recursive: true, force: true });
  if (dataHome) await rm(dataHome, { recursive: true, force: true });
});

const EDITOR = 'aside[aria-label="Task editor"]';

/** A call of the interface's own service object, in the page. */
function call(session, method, ...args) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__tuvoProtocol.api[arguments[0]](...arguments[1]).then(
       (value) => done({ value }), (error) => done({ error: String(error.message) }));`,
    [method, args],
  );
}

/** What the row of the task titled `title` shows, or null while there is none. */
function rowFacts(session, title) {
  return session.executeScript(
    `const row = [...document.querySelectorAll(".frame-view:not([hidden]) .lv-row")].find(
       (r) => r.querySelector(".lv-title__text")?.textContent === arguments[0]);
     if (!row) return null;
     return {
       priority: row.querySelector("[data-priority]")?.getAttribute("aria-label") ?? null,
       description: row.querySelector(".lv-row__description")?.textContent ?? null,
     };`,
    [title],
  );
}

const waitForRow = (session, title, check = "true") =>
  session.waitFor(
    `const row = [...document.querySelectorAll(".frame-view:not([hidden]) .lv-row")].find(
       (r) => r.querySelector(".lv-title__text")?.textContent === arguments[0]);
     if (!row) return false;
     const facts = {
       priority: row.querySelector("[data-priority]")?.getAttribute("aria-label") ?? null,
       description: row.querySelector(".lv-row__description")?.textContent ?? null,
     };
     return ${check};`,
    { args: [title], timeoutMs: 20000 },
  );

/** Presses the row beside its title, which opens the task in the editor. */
async function openRow(session, title) {
  await waitForRow(session, title);
  await session.executeScript(
    `[...document.querySelectorAll(".frame-view:not([hidden]) .lv-row")]
       .find((r) => r.querySelector(".lv-title__text")?.textContent === arguments[0]).click();`,
    [title],
  );
  await session.waitFor(
    `return document.querySelector(arguments[0] + ' textarea[aria-label="Title"]')?.value === arguments[1];`,
    { args: [EDITOR, title] },
  );
  // The title morphs into the panel as it slides in; it takes keys once it stands.
  await transitionsSettled(session);
  await session.waitFor(
    `return document.querySelector(arguments[0]).getAnimations({ subtree: true })
       .every((a) => a.playState !== "running");`,
    { args: [EDITOR] },
  );
}

const editorClosed = (session) =>
  session.waitFor("return !document.querySelector(arguments[0]);", { args: [EDITOR] });

/** Chooses an option of a selection box in the editor by its text, as a person does. */
function choose(session, label, optionText) {
  return session.executeScript(
    `const select = document.querySelector(arguments[0] + ' select[id$="-' + arguments[1] + '"]');
     const option = [...select.options].find((o) => o.textContent === arguments[2]);
     Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, option.value);
     select.dispatchEvent(new Event("change", { bubbles: true }));`,
    [EDITOR, label, optionText],
  );
}

test(
  "in the desktop host: edit a task in the panel, close it mid-typing, read it back",
  { skip },
  async () => {
    service = await startService({ web: false });
    host = await launchHost({ serviceOrigin: service.origin, dataHome });
    const session = host.session;

    await waitForText(session, "under control");
    await typeInto(session, 'input[name="email"]', uniqueEmail("editor-host"));
    await typeInto(session, 'input[name="password"]', PASSWORD);
    await pressButton(session, "Sign up");
    assert.equal(await waitForFrame(session), "/dashboard");
    await session.executeScript(
      'localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();',
    );
    await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");
    const list = (await call(session, "createList", { name: "Trips" })).value;
    const task = (
      await call(session, "createTask", {
        id: crypto.randomUUID(),
        title: "Plan trip",
        listId: list.id,
        startAt: new Date().toISOString(),
      })
    ).value;
    assert.ok(task?.id);
    await session.executeScript(
      `history.pushState({}, "", "/lists/" + arguments[0]); dispatchEvent(new PopStateEvent("popstate"));`,
      [list.id],
    );

    // Rename with Enter, set the priority: the row follows at once.
    await openRow(session, "Plan trip");
    const title = await session.findCss(`${EDITOR} textarea[aria-label="Title"]`);
    await session.command("POST", `/element/${title}/clear`, {});
    await session.sendKeys(title, `Plan the trip${ENTER}`);
    await waitForRow(session, "Plan the trip");
    await choose(session, "priority", "High");
    await waitForRow(session, "Plan the trip", 'facts.priority === "P3 · High"');

    // Type in the description and press Escape twice with the caret still in it: the first
    // leaves the text area (saving it), the second closes the panel.
    const description = await session.findCss(`${EDITOR} textarea[aria-label="Description"]`);
    await session.click(description);
    await session.sendKeys(description, "Pack the bags");
    await session.executeScript(`
    for (let i = 0; i < 2; i += 1)
      document.activeElement.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));`);
    await editorClosed(session);
    await waitForRow(session, "Plan the trip", 'facts.description === "Pack the bags"');

    // Type a title and press Close mid-word: the title is saved.
    await openRow(session, "Plan the trip");
    const again = await session.findCss(`${EDITOR} textarea[aria-label="Title"]`);
    await session.sendKeys(again, " to Lisb");
    await session.click(await session.findCss(`${EDITOR} button[aria-label="Close"]`));
    await editorClosed(session);
    await waitForRow(session, "Plan the trip to Lisb");
    await session.waitFor(
      `return window.__tuvoProtocol.api.task(arguments[0]).then((t) =>
       t.title === "Plan the trip to Lisb" && t.priority === 3 && t.description === "Pack the bags");`,
      { args: [task.id], timeoutMs: 20000 },
    );

    // After a reload the panel reads everything back.
    await session.executeScript("location.reload();");
    await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");
    await openRow(session, "Plan the trip to Lisb");
    const shown = await session.executeScript(
      `const editor = document.querySelector(arguments[0]);
     return {
       description: editor.querySelector('textarea[aria-label="Description"]').value,
       priority: editor.querySelector('select[id$="-priority"]').selectedOptions[0].textContent,
     };`,
      [EDITOR],
    );
    assert.deepEqual(shown, { description: "Pack the bags", priority: "High" });
    assert.deepEqual(await rowFacts(session, "Plan the trip to Lisb"), {
      priority: "P3 · High",
      description: "Pack the bags",
    });
    await saveArtifact("editor-host", await session.screenshot());
  },
);
