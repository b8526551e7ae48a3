// The assistant in the real desktop host (WebKitWebDriver), against a service with no language
// model: sign up, open Tuvo, agree to the disclosure, "add buy milk tomorrow 9am to #errands"
// creates the task in Errands, and its card's Open opens the task editor on that task.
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
  dataHome = await mkdtemp(join(tmpdir(), "tuvo-assistant-host-"));
});

after(async () => {
  await host?.stop();
  await service?.stop();
  if (service) await rm(service.dataDir, { recursive: true, force: true });
  if (dataHome) await rm(dataHome, { recursive: true, force: true });
});

/** Presses the button whose accessible name is exactly `label`. */
async function pressExactly(session, label) {
  const pressed = await session.executeScript(
    `const b = [...document.querySelectorAll("button")].find(
       (b) => (b.getAttribute("aria-label") || b.textContent || "").trim() === arguments[0]);
     if (!b) return false;
     b.click();
     return true;`,
    [label],
  );
  if (!pressed) throw new Error(`no button "${label}"`);
}

function waitForSelector(session, selector, timeoutMs = 20000) {
  return session.waitFor("return !!document.querySelector(arguments[0]);", {
    args: [selector],
    timeoutMs,
  });
}

test("in the desktop host: Tuvo adds a task and its card opens the editor", { skip }, async () => {
  service = await startService({ web: false });
  host = await launchHost({ serviceOrigin: service.origin, dataHome });
  const session = host.session;

  await waitForText(session, "under control");
  await typeInto(session, 'input[name="email"]', uniqueEmail("assistant-host"));
  await typeInto(session, 'input[name="password"]', PASSWORD);
  await pressButton(session, "Sign up");
  assert.equal(await waitForFrame(session), "/dashboard");

  // A list named Errands, made through the interface's own request layer.
  await session.executeScript(
    'localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();',
  );
  await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");
  const errands = await session.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    window.__tuvoProtocol.api.createList({ name: "Errands" }).then(
      (list) => done({ id: list.id }), (error) => done({ error: String(error.message) }));`);
  assert.ok(errands.id, JSON.stringify(errands));

  // The launcher appears once the interface is idle; the disclosure comes first.
  await waitForSelector(session, 'button[aria-label="Ask Tuvo"]');
  await pressExactly(session, "Ask Tuvo");
  await waitForText(session, "Before we chat");
  assert.equal(
    await session.executeScript("return !!document.querySelector('textarea[aria-label=\"Message Tuvo\"]');"),
    false,
    "no composer before consent",
  );
  await pressExactly(session, "Agree & continue");
  const composer = 'textarea[aria-label="Message Tuvo"]';
  await waitForSelector(session, composer);
  await typeInto(session, composer, `add buy milk tomorrow 9am to #errands${ENTER}`);

  await waitForSelector(session, 'button[aria-label="Open task buy milk"]', 30000);
  const tasks = await session.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    window.__tuvoProtocol.api.tasks({ listId: arguments[0] }).then(
      (tasks) => done(tasks.map((t) => ({ id: t.id, title: t.title, dueAt: t.dueAt }))),
      (error) => done({ error: String(error.message) }));`, [errands.id]);
  assert.equal(tasks.length, 1, JSON.stringify(tasks));
  assert.equal(tasks[0].title, "buy milk");
  const due = new Date(tasks[0].dueAt);
  const tomorrow = new Date();
  tomorrow.setDate(tomorrow.getDate() + 1);
  assert.deepEqual(
    [due.getDate(), due.getHours(), due.getMinutes()],
    [tomorrow.getDate(), 9, 0],
    "due tomorrow at 9:00 local",
  );
  await saveArtifact("assistant-host-card", await session.screenshot());

  await pressExactly(session, "Open task buy milk");
  await waitForSelector(session, `aside[aria-label="Task editor"][data-task-id="${tasks[0].id}"]`);
  await saveArtifact("assistant-host-editor", await session.screenshot());
});
