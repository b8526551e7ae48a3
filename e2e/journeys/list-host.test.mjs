// The list view in the real desktop host (WebKitWebDriver): sign up through the screen, open a
// list, capture "Email Sam tomorrow 3pm #work !p2 ~30m" and see its chips, press Enter and see
// the clean title with due, priority and estimate badges, add a subtask. Then quit, stop the
// service, and start again: the list is back at once, painted from the offline snapshot.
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
  dataHome = await mkdtemp(join(tmpdir(), "tuvo-list-host-"));
});

after(async () => {
  await host?.stop();
  await service?.stop();
  if (service) await rm(service.dataDir, { recursive: true, force: true });
  if (dataHome) await rm(dataHome, { recursive: true, force: true });
});

/** The row of the task titled `title`: its due cell, badges and depth, or null. */
function rowFacts(session, title) {
  return session.executeScript(
    `const title = arguments[0];
     const row = [...document.querySelectorAll(".frame-view:not([hidden]) .lv-row")].find(
       (r) => r.querySelector(".lv-title__text")?.textContent === title);
     if (!row) return null;
     return {
       due: row.querySelector(".lv-cell--due")?.textContent.trim() ?? null,
       priority: row.querySelector("[data-priority]")?.getAttribute("aria-label") ?? null,
       effort: row.querySelector(".tuvo-badge--effort")?.textContent.trim() ?? null,
       depth: row.getAttribute("data-depth"),
     };`,
    [title],
  );
}

function waitForRow(session, title, timeoutMs = 20000) {
  return session.waitFor(
    `return [...document.querySelectorAll(".frame-view:not([hidden]) .lv-row .lv-title__text")]
       .some((t) => t.textContent === arguments[0]);`,
    { args: [title], timeoutMs },
  );
}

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

test("in the desktop host: quick add with chips and badges, a subtask, a restart", { skip }, async () => {
  service = await startService({ web: false });
  host = await launchHost({ serviceOrigin: service.origin, dataHome });
  let session = host.session;

  // Sign up through the screen.
  const email = uniqueEmail("list-host");
  await waitForText(session, "under control");
  await typeInto(session, 'input[name="email"]', email);
  await typeInto(session, 'input[name="password"]', PASSWORD);
  await pressButton(session, "Sign up");
  assert.equal(await waitForFrame(session), "/dashboard");

  // A list named Work, made through the interface's own request layer.
  await session.executeScript(
    'localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();',
  );
  await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");
  const work = await session.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    window.__tuvoProtocol.api.createList({ name: "Work" }).then(
      (list) => done({ id: list.id }), (error) => done({ error: String(error.message) }));`);
  assert.ok(work.id, JSON.stringify(work));
  await session.executeScript(
    `history.pushState({}, "", "/lists/" + arguments[0]);
     dispatchEvent(new PopStateEvent("popstate"));`,
    [work.id],
  );
  await session.waitFor(
    `return [...document.querySelectorAll("h1")].some((h) => h.textContent === "Work");`,
  );

  const box = 'input[aria-label="Add a task"]';
  await typeInto(session, box, "Email Sam tomorrow 3pm #work !p2 ~30m");
  for (const chip of ["Tomorrow 3pm", "Work", "P2", "30m"]) {
    await session.waitFor(
      `return !!document.querySelector('button[aria-label="Remove ' + arguments[0] + '"]');`,
      { args: [chip] },
    );
  }
  await saveArtifact("list-host-chips", await session.screenshot());
  await typeInto(session, box, ENTER);
  await waitForRow(session, "Email Sam");
  assert.deepEqual(await rowFacts(session, "Email Sam"), {
    due: "Tomorrow",
    priority: "P2 · Medium",
    effort: "30m",
    depth: "0",
  });

  await pressExactly(session, "Actions for Email Sam");
  await session.waitFor(`return !!document.querySelector('[role="menu"]');`);
  await session.executeScript(
    `[...document.querySelectorAll('[role="menuitem"]')]
       .find((i) => i.textContent.trim() === "Add subtask").click();`,
  );
  await typeInto(session, 'input[aria-label="New subtask"]', `Book a room${ENTER}`);
  await waitForRow(session, "Book a room");
  assert.equal((await rowFacts(session, "Book a room")).depth, "1");
  await saveArtifact("list-host-list", await session.screenshot());

  // The snapshot is written a second after the cache settles; then quit with the service gone.
  await new Promise((resolve) => setTimeout(resolve, 2500));
  await host.close();
  await service.stop({ keepData: true });
  const started = Date.now();
  host = await launchHost({ serviceOrigin: service.origin, dataHome });
  session = host.session;
  await waitForRow(session, "Email Sam");
  const shownAfterMs = Date.now() - started;
  await waitForRow(session, "Book a room", 2000);
  assert.match(await session.executeScript("return location.pathname;"), /^\/lists\//);
  assert.deepEqual((await rowFacts(session, "Email Sam")).priority, "P2 · Medium");
  await saveArtifact("list-host-restarted", await session.screenshot());
  console.log(`list shown ${shownAfterMs} ms after the host was started (service down)`);
});
