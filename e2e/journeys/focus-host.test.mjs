// Focus and time tracking in the real desktop host (WebKitWebDriver): sign up, capture a task with
// an estimate in the Inbox, start a focus session from the Next Actions queue, pause, resume and
// stop it, and read the recap of actual against planned time; the session is a time entry on the
// service and the Time page shows its figures.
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
  dataHome = await mkdtemp(join(tmpdir(), "tuvo-focus-host-"));
});

after(async () => {
  await host?.stop();
  await service?.stop();
  if (dataHome) await rm(dataHome, { recursive: true, force: true });
});

/** Moves the interface to `path` the way its own links do. */
function go(session, path) {
  return session.executeScript(
    `history.pushState({}, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));`,
    [path],
  );
}

/** A service call through the interface's own request layer (and so the host's transport). */
function call(session, method, path) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__tuvoProtocol.request(arguments[0], arguments[1]).then(
       (value) => done({ value: value ?? null }), (error) => done({ error: String(error.message) }));`,
    [method, path],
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

const BAR = '[role="region"][aria-label="Focus timer"]';
const RECAP = 'section[aria-label="Focus session recap"]';

function waitForButton(session, label, scope = "body") {
  return session.waitFor(
    `return [...document.querySelectorAll(arguments[1] + " button")].some(
       (b) => (b.getAttribute("aria-label") || b.textContent || "").trim() === arguments[0]);`,
    { args: [label, scope] },
  );
}

test("in the desktop host: a focus session from the queue, its recap and the Time page", { skip }, async () => {
  service = await startService({ web: false });
  host = await launchHost({ serviceOrigin: service.origin, dataHome });
  const session = host.session;

  await waitForText(session, "under control");
  await typeInto(session, 'input[name="email"]', uniqueEmail("focus-host"));
  await typeInto(session, 'input[name="password"]', PASSWORD);
  await pressButton(session, "Sign up");
  assert.equal(await waitForFrame(session), "/dashboard");
  await session.executeScript(
    'localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();',
  );
  await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");

  // A task with an estimate of 30 minutes, captured in the Inbox.
  const tree = await call(session, "GET", "/lists/tree");
  const inbox = tree.value.find((list) => list.name === "Inbox");
  await go(session, `/lists/${inbox.id}`);
  await session.waitFor(`return !!document.querySelector('input[aria-label="Add a task"]');`);
  await typeInto(session, 'input[aria-label="Add a task"]', `Write report ~30m !p3${ENTER}`);
  await session.waitFor(
    `return [...document.querySelectorAll(".lv-title__text")].some((t) => t.textContent === "Write report");`,
  );

  await go(session, "/focus");
  const row = await session.waitFor(
    `const row = [...document.querySelectorAll('[aria-label="Next actions"] li')].find(
       (r) => r.querySelector(".fq-row__title-text")?.textContent === "Write report");
     if (!row) return null;
     row.setAttribute("data-journey-row", "");
     return row.textContent;`,
  );
  assert.match(row, /High priority/);
  await press(session, "Start a focus session on this task", "[data-journey-row]");
  await waitForButton(session, "Pause timer", BAR);
  assert.equal((await call(session, "GET", "/timer")).value.state, "running");

  // Two seconds on the clock, then pause, resume and stop.
  await session.waitFor(
    `const t = document.querySelector(arguments[0] + ' [role="timer"]')?.textContent ?? "";
     const [m, s] = t.split(":").map(Number);
     return m * 60 + s >= 2;`,
    { args: [BAR] },
  );
  await press(session, "Pause timer", BAR);
  await waitForButton(session, "Resume timer", BAR);
  assert.equal((await call(session, "GET", "/timer")).value.state, "paused");
  await saveArtifact("focus-host-paused", await session.screenshot());
  await press(session, "Resume timer", BAR);
  await waitForButton(session, "Pause timer", BAR);
  await press(session, "Stop timer", BAR);

  const recap = await session.waitFor(
    `const r = document.querySelector(arguments[0]);
     return r && r.textContent.includes("this session") ? r.textContent : null;`,
    { args: [RECAP] },
  );
  assert.match(recap, /tracked · planned 30m/);
  assert.match(recap, /30m under plan/);
  const time = await call(session, "GET", "/timer");
  assert.equal(time.value, null, "no session runs any more");
  const stats = (await call(session, "GET", "/time/stats")).value;
  assert.equal(stats.entryCount, 1);
  assert.ok(stats.totalSeconds >= 2);
  assert.equal(stats.recent[0].taskTitle, "Write report");
  await saveArtifact("focus-host-recap", await session.screenshot());

  await go(session, "/time");
  const figures = await session.waitFor(
    `const f = [...document.querySelectorAll(".tp-figure")].map((e) => e.textContent);
     return f.length === 3 ? f : null;`,
  );
  assert.deepEqual(figures.slice(1), ["1tasks tracked", "1sessions"]);
  await session.waitFor(
    `return !!document.querySelector('figure[aria-label="Estimate vs. actual"] [aria-label="Write report"]');`,
  );
  // The bars have grown in once their labels show.
  await session.waitFor(
    `return [...document.querySelectorAll(".tp-label--est")].some((l) => l.textContent.includes("est 30m"));`,
  );
  await saveArtifact("focus-host-time", await session.screenshot());
});
