// Goals in the real desktop host (WebKitWebDriver), its requests going through a proxy that can
// hold them back: an OKR with a key result of each kind made through the forms; a typed current
// value, a linked task completed in its list, a task completed in the linked list and a card moved
// into it on the board each show on the goal while their request is held, and again after a
// reload; the health from Not Started through At Risk (a target date already past) to On Track (a
// later one); archive and restore.
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { saveArtifact } from "../lib/chromium.mjs";
import { startHoldProxy } from "../lib/hold-proxy.mjs";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";
import { PASSWORD, pressButton, typeInto, uniqueEmail, waitForFrame, waitForText } from "./auth-host-steps.mjs";
import { dayField } from "./goals-steps.mjs";

const available = () => hostAvailable() && existsSync(SERVER_BINARY);
const skip = available() ? false : "the host or the service is not built";
const ENTER = "\uE007";

let dataHome;
let service;
let proxy;
let host;

before(async () => {
  if (skip) return;
  dataHome = await mkdtemp(join(tmpdir(), "tuvo-goals-host-"));
});

after(async () => {
  await host?.stop();
  await proxy?.close();
  await service?.stop();
  if (service) await rm(service.dataDir, { recursive: true, force: true });
  if (dataHome) await rm(dataHome, { recursive: true, force: true });
});

/** One service call through the interface's own request layer (the host's transport). */
async function callApi(session, method, args) {
  const answer = await session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__tuvoProtocol.api[arguments[0]](...arguments[1]).then(
       (value) => done({ value }), (error) => done({ error: String(error.message) }));`,
    [method, args],
  );
  assert.ok(!answer.error, `${method}: ${answer.error}`);
  return answer.value;
}

/** Moves to `path` inside the running interface, as a link does. */
function navigate(session, path) {
  return session.executeScript(
    `history.pushState({}, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));`,
    [path],
  );
}

/** Sets a field's or chooser's value the way typing or choosing does (React sees the event). */
function setValue(session, script, value) {
  return session.executeScript(
    `const el = (() => { ${script} })();
     if (!el) throw new Error("no field");
     const proto = Object.getPrototypeOf(el);
     Object.getOwnPropertyDescriptor(proto, "value").set.call(el, arguments[0]);
     el.dispatchEvent(new Event(el.tagName === "SELECT" ? "change" : "input", { bubbles: true }));`,
    [value],
  );
}

/** A script finding the field labelled `label` inside the form named `form`. */
const fieldIn = (form, label) =>
  `const form = document.querySelector('form[aria-label="${form}"]');
   const l = [...form.querySelectorAll("label")].find(
     (x) => (x.childNodes[0]?.textContent ?? "").trim() === "${label}");
   return l?.htmlFor ? document.getElementById(l.htmlFor) : l?.querySelector("select, input");`;

/** Clicks the radio or button named `name` inside the form named `form`. */
function clickIn(session, form, name) {
  return session.executeScript(
    `const form = document.querySelector('form[aria-label="' + arguments[0] + '"]');
     const b = [...form.querySelectorAll("button")].find(
       (x) => (x.getAttribute("aria-label") || x.textContent).trim() === arguments[1]);
     if (!b) throw new Error("no button " + arguments[1]);
     b.click();`,
    [form, name],
  );
}

const ringLabel = (session) =>
  session.executeScript(
    `return document.querySelector('[role="img"][aria-label^="Overall progress"]')?.getAttribute("aria-label") ?? null;`,
  );

function waitForRing(session, percent, timeoutMs = 15000) {
  return session.waitFor(
    `return document.querySelector('[role="img"][aria-label^="Overall progress"]')
       ?.getAttribute("aria-label") === "Overall progress " + arguments[0] + "%";`,
    { args: [percent], timeoutMs },
  );
}

/** The text of `selector` inside the key-result row titled `title`. */
function inKeyResult(session, title, selector) {
  return session.executeScript(
    `const row = [...document.querySelectorAll(".gl-kr")].find(
       (r) => r.querySelector(".gl-kr__title")?.textContent === arguments[0]);
     return row?.querySelector(arguments[1])?.textContent ?? null;`,
    [title, selector],
  );
}

function waitForGoalStatus(session, status) {
  return session.waitFor(
    `return document.querySelector(".gl-goal__badges .gl-pill")?.textContent === arguments[0];`,
    { args: [status] },
  );
}

async function addKeyResult(session, { title, kind, fill = {}, choose = [] }) {
  await session.executeScript(
    `[...document.querySelectorAll(".gl-krs__head button")].find((b) => b.textContent.includes("Add key result")).click();`,
  );
  const form = "New key result";
  await session.waitFor(`return !!document.querySelector('form[aria-label="${form}"]');`);
  await typeInto(session, `form[aria-label="${form}"] input[placeholder^="Result"]`, title);
  await clickIn(session, form, kind);
  for (const [label, value] of Object.entries(fill)) await setValue(session, fieldIn(form, label), value);
  for (const [label, value] of choose) {
    await setValue(
      session,
      `return document.querySelector('form[aria-label="${form}"] select[aria-label="${label}"]') ??
         (() => { ${fieldIn(form, label)} })();`,
      value,
    );
  }
  await clickIn(session, form, "Add key result");
  await session.waitFor(
    `return [...document.querySelectorAll(".gl-kr__title")].some((t) => t.textContent === arguments[0]);`,
    { args: [title] },
  );
  // The row shows at once; the form closes (and "Add key result" can be pressed again) once the
  // service has the key result.
  await session.waitFor(`return !document.querySelector('form[aria-label="${form}"]');`);
}

/** Clicks the completion check of the list row titled `title`. */
async function completeRow(session, title) {
  await session.waitFor(
    `return [...document.querySelectorAll(".frame-view:not([hidden]) .lv-row")].some(
       (r) => r.querySelector(".lv-title__text")?.textContent === arguments[0]);`,
    { args: [title] },
  );
  await session.executeScript(
    `const row = [...document.querySelectorAll(".frame-view:not([hidden]) .lv-row")].find(
       (r) => r.querySelector(".lv-title__text")?.textContent === arguments[0]);
     row.querySelector('button[aria-label="Mark as complete"]').click();`,
    [title],
  );
}

/** Presses on the card, moves to the column in steps a hand would take, and releases. */
async function dragCardTo(session, title, label) {
  const { from, to } = await session.executeScript(
    `const card = [...document.querySelectorAll(".bd-card")].find(
       (c) => c.querySelector(".bd-card__title-text")?.textContent === arguments[0]);
     const column = document.querySelector('section.bd-column[aria-label="' + arguments[1] + '"]');
     const a = card.getBoundingClientRect();
     const b = column.getBoundingClientRect();
     return { from: { x: Math.round(a.left + a.width / 2), y: Math.round(a.top + 16) },
              to: { x: Math.round(b.left + b.width / 2), y: Math.round(b.top + 110) } };`,
    [title, label],
  );
  const moves = [];
  for (let i = 1; i <= 12; i += 1) {
    moves.push({
      type: "pointerMove",
      duration: 25,
      origin: "viewport",
      x: Math.round(from.x + ((to.x - from.x) * i) / 12),
      y: Math.round(from.y + ((to.y - from.y) * i) / 12),
    });
  }
  await session.command("POST", "/actions", {
    actions: [
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", duration: 0, origin: "viewport", x: from.x, y: from.y },
          { type: "pointerDown", button: 0 },
          { type: "pause", duration: 60 },
          { type: "pointerMove", duration: 40, origin: "viewport", x: from.x + 8, y: from.y + 4 },
          ...moves,
          { type: "pause", duration: 150 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ],
  });
  await session.command("DELETE", "/actions");
}

async function editTargetDate(session, day) {
  await pressButton(session, "Edit goal");
  await session.waitFor(`return !!document.querySelector('form[aria-label="Edit goal"]');`);
  await setValue(session, fieldIn("Edit goal", "Target date"), day);
  await clickIn(session, "Edit goal", "Save changes");
  await session.waitFor(`return !document.querySelector('form[aria-label="Edit goal"]');`);
}

test("in the desktop host: an OKR's key results move at once and after a reload; health; archive", { skip }, async () => {
  service = await startService({ web: false });
  proxy = await startHoldProxy({ target: service.origin });
  host = await launchHost({ serviceOrigin: proxy.origin, dataHome });
  const { session } = host;

  await waitForText(session, "under control");
  await typeInto(session, 'input[name="email"]', uniqueEmail("goals-host"));
  await typeInto(session, 'input[name="password"]', PASSWORD);
  await pressButton(session, "Sign up");
  assert.equal(await waitForFrame(session), "/dashboard");
  await session.executeScript('localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();');
  await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");

  const beta = await callApi(session, "createList", [{ name: "Beta", isFolder: true }]);
  const launch = await callApi(session, "createList", [{ name: "Launch", parentListId: beta.id }]);
  const backlog = await callApi(session, "createList", [{ name: "Backlog", parentListId: beta.id }]);
  const content = await callApi(session, "createList", [{ name: "Content" }]);
  for (const title of ["Write the brief", "Book the venue", "Send invites", "Print badges"]) {
    await callApi(session, "createTask", [{ title, listId: launch.id }]);
  }
  await callApi(session, "createTask", [{ title: "Polish the docs", listId: backlog.id }]);
  const draft = await callApi(session, "createTask", [{ title: "Draft post", listId: content.id }]);
  const review = await callApi(session, "createTask", [{ title: "Review post", listId: content.id }]);

  // The lists tree catches up when a list it lacks is opened.
  await navigate(session, `/lists/${launch.id}`);
  await waitForText(session, "Write the brief");
  await navigate(session, "/goals");
  await waitForText(session, "Set your first goal");

  // The OKR, through the forms.
  await pressButton(session, "Create a goal");
  await typeInto(session, 'input[placeholder="Objective, e.g. Increase user adoption"]', "Launch the beta");
  await setValue(session, fieldIn("New goal", "Target date"), dayField(30));
  await clickIn(session, "New goal", "Create goal");
  await session.waitFor(`return document.querySelector(".gl-goal__name")?.textContent === "Launch the beta";`);
  await addKeyResult(session, { title: "Weekly active users", kind: "Metric", fill: { Target: "200", Unit: "users" } });
  await addKeyResult(session, {
    title: "Posts published",
    kind: "Task",
    choose: [
      ["Choose a task…", draft.id],
      ["Add another task…", review.id],
    ],
  });
  await addKeyResult(session, { title: "Launch checklist", kind: "List", choose: [["Linked list", launch.id]] });
  await waitForRing(session, 0);
  await waitForGoalStatus(session, "Not Started");
  assert.equal(await inKeyResult(session, "Launch checklist", ".gl-measure__count"), "0/4");
  assert.equal(await inKeyResult(session, "Posts published", ".gl-measure"), "0/2 tasks");

  // A typed current value: (50 + 0 + 0) / 3, while the change is held.
  let hold = proxy.hold((method, url) => method === "PATCH" && url.startsWith("/api/key-results/"));
  const valueField = 'input[aria-label="Current value of Weekly active users"]';
  await setValue(session, `return document.querySelector('${valueField}');`, "");
  await typeInto(session, valueField, `100${ENTER}`);
  await hold.held;
  await waitForRing(session, 17);
  hold.release();
  await hold.answered;

  // A linked task completed in its list: (50 + 50 + 0) / 3.
  await navigate(session, `/lists/${content.id}`);
  hold = proxy.hold((method, url) => method === "POST" && url.endsWith("/complete"));
  await completeRow(session, "Draft post");
  await hold.held;
  await navigate(session, "/goals");
  await waitForRing(session, 33);
  assert.equal(await inKeyResult(session, "Posts published", ".gl-measure"), "1/2 tasks");
  hold.release();
  await hold.answered;

  // A task completed in the linked list: 1 of 4 → (50 + 50 + 25) / 3.
  await navigate(session, `/lists/${launch.id}`);
  hold = proxy.hold((method, url) => method === "POST" && url.endsWith("/complete"));
  await completeRow(session, "Write the brief");
  await hold.held;
  await navigate(session, "/goals");
  await waitForRing(session, 42);
  hold.release();
  await hold.answered;

  // A card moved into the linked list on the folder's board: 1 of 5 → 40.
  await navigate(session, `/lists/${beta.id}?view=board&group=list`);
  await session.waitFor(
    `return [...document.querySelectorAll('section.bd-column[aria-label="Backlog"] .bd-card__title-text')]
       .some((t) => t.textContent === "Polish the docs");`,
  );
  hold = proxy.hold((method, url) => method === "PATCH" && url.startsWith("/api/tasks/"));
  await dragCardTo(session, "Polish the docs", "Launch");
  await hold.held;
  await navigate(session, "/goals");
  await waitForRing(session, 40);
  assert.equal(await inKeyResult(session, "Launch checklist", ".gl-measure__count"), "1/5");
  hold.release();
  await hold.answered;
  // The picture: the ring at 40 %, and every bar grown to its width.
  await session.waitFor(
    `return document.getAnimations().every((a) => a.playState !== "running");`,
  );
  assert.equal(await ringLabel(session), "Overall progress 40%");
  await saveArtifact("goals-host", await session.screenshot());

  // After a reload (a new document: the old one carried a mark) the numbers come from the service.
  await session.executeScript("window.__beforeReload = true; location.reload();");
  await session.waitFor("return document.readyState === 'complete' && !window.__beforeReload;", {
    timeoutMs: 20000,
  });
  await waitForRing(session, 40, 20000);
  const facts = () =>
    Promise.all([
      inKeyResult(session, "Launch checklist", ".gl-measure__count"),
      inKeyResult(session, "Posts published", ".gl-measure"),
      inKeyResult(session, "Weekly active users", ".gl-kr__percent"),
    ]);
  await session.waitFor(
    `return [...document.querySelectorAll(".gl-kr__title")].length === 3;`,
  );
  assert.deepEqual(await facts(), ["1/5", "1/2 tasks", "50%"]);
  const [served] = await callApi(session, "goals", []);
  assert.deepEqual(
    [served.progress, ...served.keyResults.map((kr) => kr.progress)],
    [40, 50, 50, 20],
  );

  // Health with dates relative to now: on track at 40 % with 30 days to go; a target date already
  // past puts it at risk; a later one again on track.
  await waitForGoalStatus(session, "On Track");
  await editTargetDate(session, dayField(-1));
  await waitForGoalStatus(session, "At Risk");
  await editTargetDate(session, dayField(60));
  await waitForGoalStatus(session, "On Track");

  // Archive and restore.
  await session.executeScript(`document.querySelector('button[aria-label="Archive"]').click();`);
  await waitForText(session, "Set your first goal");
  await session.executeScript(
    `[...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent.startsWith("Archived")).click();`,
  );
  await session.waitFor(`return document.querySelector(".gl-goal__name")?.textContent === "Launch the beta";`);
  await pressButton(session, "Unarchive");
  await waitForText(session, "No archived goals");
  const [restored] = await callApi(session, "goals", []);
  assert.equal(restored.isArchived, false);
  await session.executeScript(
    `[...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent.startsWith("Active")).click();`,
  );
  await waitForRing(session, 40);
  assert.equal(await ringLabel(session), "Overall progress 40%");
});
