// The dashboard in the real desktop host (WebKitWebDriver): after sign-up the dashboard shows;
// an overdue task is moved to today from the overdue review and the service has it due today at
// its own time of day; what's new counts the entries not seen and opening it marks them seen.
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

let dataHome;
let service;
let host;

before(async () => {
  if (skip) return;
  dataHome = await mkdtemp(join(tmpdir(), "tuvo-dashboard-host-"));
});

after(async () => {
  await host?.stop();
  await service?.stop();
  if (dataHome) await rm(dataHome, { recursive: true, force: true });
});

/** An operation of the interface's own service object (and so the host's transport). */
function call(session, operation, ...args) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const [name, ...rest] = arguments;
     window.__tuvoProtocol.api[name](...rest.slice(0, -1)).then(
       (value) => done({ value: value ?? null }), (error) => done({ error: String(error.message) }));`,
    [operation, ...args],
  );
}

/** Presses the button named exactly `label` inside `scope` (a CSS selector). */
async function press(session, label, scope = "body") {
  const pressed = await session.executeScript(
    `const b = [...document.querySelectorAll(arguments[1] + " button")].find(
       (b) => (b.getAttribute("aria-label") || b.textContent || "").trim() === arguments[0]);
     if (!b || b.disabled) return false;
     b.click();
     return true;`,
    [label, scope],
  );
  if (!pressed) throw new Error(`no button "${label}" in ${scope}`);
}

const REVIEW = 'section[aria-label="Overdue review"]';
const TODAY = 'section[aria-label="Today"]';

test("in the desktop host: the dashboard, the overdue review and what's new", { skip }, async () => {
  service = await startService({ web: false });
  host = await launchHost({ serviceOrigin: service.origin, dataHome });
  const session = host.session;

  await waitForText(session, "under control");
  await typeInto(session, 'input[name="email"]', uniqueEmail("dashboard-host"));
  await typeInto(session, 'input[name="password"]', PASSWORD);
  await pressButton(session, "Sign up");
  assert.equal(await waitForFrame(session), "/dashboard");
  await session.waitFor(`return !!document.querySelector(arguments[0]);`, { args: [TODAY] });
  await waitForText(session, "Nothing due today");

  await session.executeScript('localStorage.setItem("tuvo:debug-protocol", "1");');
  await session.executeScript("location.reload();");
  await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");
  const tree = (await call(session, "listTree")).value;
  const inbox = tree.find((list) => list.name === "Inbox");
  const due = await session.executeScript(
    `const now = new Date();
     return new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1, 15, 30).toISOString();`,
  );
  const created = await call(session, "createTask", { title: "Pay rent", listId: inbox.id, dueAt: due });
  assert.ok(created.value, created.error);

  // A start without the stored copy, as on a new device: the dashboard is read afresh.
  await session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const request = indexedDB.deleteDatabase("tuvo-offline");
     request.onsuccess = request.onerror = request.onblocked = () => { done(true); location.reload(); };`,
  );
  const review = await session.waitFor(
    `const r = document.querySelector(arguments[0]);
     return r && r.textContent.includes("1 overdue task") ? r.textContent : null;`,
    { args: [REVIEW], timeoutMs: 30000 },
  );
  assert.match(review, /Pay rent/);
  assert.match(review, /1 day overdue/);
  await press(session, "Today", REVIEW);
  await session.waitFor(
    `const t = document.querySelector(arguments[0]);
     return !!t && t.textContent.includes("Pay rent") && !document.querySelector(arguments[1]);`,
    { args: [TODAY, REVIEW] },
  );
  const moved = (await call(session, "tasks", {})).value.find((t) => t.id === created.value.id);
  const [was, now] = await session.executeScript(
    `return [arguments[0], arguments[1]].map((iso) => {
       const d = new Date(iso);
       return [d.getHours(), d.getMinutes(), d.toDateString()];
     });`,
    [due, moved.dueAt],
  );
  assert.deepEqual(now.slice(0, 2), was.slice(0, 2), "the time of day is kept");
  assert.equal(now[2], await session.executeScript("return new Date().toDateString();"));

  // The boot splash of the reload has gone (it fades out over the frame).
  await session.waitFor(`return !document.getElementById("boot-splash");`);
  await press(session, "What's new — 7 new");
  await session.waitFor(
    `const d = document.querySelector('[role="dialog"]');
     return !!d && d.textContent.includes("Nested note folders");`,
  );
  await saveArtifact("dashboard-host-whats-new", await session.screenshot());
  await press(session, "Close", '[role="dialog"]');
  await session.waitFor(
    `return !document.querySelector('[role="dialog"]') &&
       [...document.querySelectorAll("button")].some((b) => b.getAttribute("aria-label") === "What's new");`,
  );
  await saveArtifact("dashboard-host", await session.screenshot());
});
