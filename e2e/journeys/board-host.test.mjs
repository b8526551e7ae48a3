// The board in the real desktop host (WebKitWebDriver): sign up through the screen, open a list
// as a board, drag a card from "To Do" to "Done" with WebDriver pointer actions (press, move in
// steps, release), move another with the keyboard (focus, Space, arrow, Space), reload: both
// stay where they were dropped, as the service confirms.
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { saveArtifact } from "../lib/chromium.mjs";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";
import { PASSWORD, pressButton, typeInto, uniqueEmail, waitForFrame, waitForText } from "./auth-host-steps.mjs";

const available = () => hostAvailable() && existsSync(SERVER_BINARY);
const skip = available() ? false : "the host or the service is not built";
const SPACE = "\uE00D";
const ARROW_LEFT = "\uE012";

let dataHome;
let service;
let host;

before(async () => {
  if (skip) return;
  dataHome = await mkdtemp(join(tmpdir(), "tuvo-board-host-"));
});

after(async () => {
  await host?.stop();
  await service?.stop();
  if (service) await rm(service.dataDir, { recursive: true, force: true });
  if (dataHome) await rm(dataHome, { recursive: true, force: true });
});

/** Runs one service call through the interface's own request layer (the host's transport). */
async function callApi(session, method, args) {
  const answer = await session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const [method, args] = [arguments[0], arguments[1]];
     window.__tuvoProtocol.api[method](...args).then(
       (value) => done({ value }), (error) => done({ error: String(error.message) }));`,
    [method, args],
  );
  assert.ok(!answer.error, `${method}: ${answer.error}`);
  return answer.value;
}

/** The titles of the cards in the column labelled `label`, top to bottom. */
function columnTitles(session, label) {
  return session.executeScript(
    `const column = document.querySelector('section.bd-column[aria-label="' + arguments[0] + '"]');
     return column ? [...column.querySelectorAll(".bd-card__title-text")].map((t) => t.textContent) : null;`,
    [label],
  );
}

function waitForCardIn(session, label, title, timeoutMs = 15000) {
  return session.waitFor(
    `const column = document.querySelector('section.bd-column[aria-label="' + arguments[0] + '"]');
     return !!column && [...column.querySelectorAll(".bd-card__title-text")]
       .some((t) => t.textContent === arguments[1]);`,
    { args: [label, title], timeoutMs },
  );
}

/** The viewport centre of the card titled `title`, and of the column labelled `label`. */
function geometry(session, title, label) {
  return session.executeScript(
    `const card = [...document.querySelectorAll(".bd-card")].find(
       (c) => c.querySelector(".bd-card__title-text")?.textContent === arguments[0]);
     const column = document.querySelector('section.bd-column[aria-label="' + arguments[1] + '"]');
     const a = card.getBoundingClientRect();
     const b = column.getBoundingClientRect();
     return { from: { x: Math.round(a.left + a.width / 2), y: Math.round(a.top + 16) },
              to: { x: Math.round(b.left + b.width / 2), y: Math.round(b.top + 110) } };`,
    [title, label],
  );
}

/** Presses on the card, moves there in steps a hand would take, and releases. */
async function pointerDrag(session, from, to) {
  const steps = 12;
  const moves = [];
  for (let i = 1; i <= steps; i += 1) {
    moves.push({
      type: "pointerMove",
      duration: 25,
      origin: "viewport",
      x: Math.round(from.x + ((to.x - from.x) * i) / steps),
      y: Math.round(from.y + ((to.y - from.y) * i) / steps),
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

async function pressKeys(session, keys) {
  const actions = [];
  for (const key of keys) {
    actions.push({ type: "keyDown", value: key }, { type: "keyUp", value: key }, { type: "pause", duration: 150 });
  }
  await session.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  await session.command("DELETE", "/actions");
}

test("in the desktop host: cards dragged between columns stay after a reload", { skip }, async () => {
  service = await startService({ web: false });
  host = await launchHost({ serviceOrigin: service.origin, dataHome });
  const { session } = host;

  await waitForText(session, "under control");
  await typeInto(session, 'input[name="email"]', uniqueEmail("board-host"));
  await typeInto(session, 'input[name="password"]', PASSWORD);
  await pressButton(session, "Sign up");
  assert.equal(await waitForFrame(session), "/dashboard");

  await session.executeScript('localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();');
  await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");
  const list = await callApi(session, "createList", [{ name: "Launch" }]);
  const statuses = Object.fromEntries((await callApi(session, "statuses", [])).map((s) => [s.name, s]));
  const brief = await callApi(session, "createTask", [
    { title: "Write the brief", listId: list.id, statusId: statuses["To Do"].id },
  ]);
  const copy = await callApi(session, "createTask", [
    { title: "Review landing copy", listId: list.id, statusId: statuses["In Progress"].id },
  ]);
  await callApi(session, "createTask", [
    { title: "Pick a launch date", listId: list.id, statusId: statuses["To Do"].id, priority: 3 },
  ]);

  await session.executeScript(
    `history.pushState({}, "", "/lists/" + arguments[0] + "?view=board");
     dispatchEvent(new PopStateEvent("popstate"));`,
    [list.id],
  );
  await waitForCardIn(session, "To Do", "Write the brief");
  await saveArtifact("board-host-before", await session.screenshot());

  // Pointer: press on the card, move to the Done column, release.
  const { from, to } = await geometry(session, "Write the brief", "Done");
  await pointerDrag(session, from, to);
  await waitForCardIn(session, "Done", "Write the brief");
  assert.ok(!(await columnTitles(session, "To Do")).includes("Write the brief"));

  // Keyboard: focus the card, pick it up, one column to the left, drop.
  await session.executeScript(
    `[...document.querySelectorAll(".bd-card")].find(
       (c) => c.querySelector(".bd-card__title-text")?.textContent === arguments[0]).focus();`,
    ["Review landing copy"],
  );
  await pressKeys(session, [SPACE, ARROW_LEFT, SPACE]);
  await waitForCardIn(session, "To Do", "Review landing copy");
  await saveArtifact("board-host-after", await session.screenshot());

  const moved = async () => {
    const [a, b] = await Promise.all([callApi(session, "task", [brief.id]), callApi(session, "task", [copy.id])]);
    return a.statusId === statuses["Done"].id && b.statusId === statuses["To Do"].id;
  };
  const deadline = Date.now() + 15000;
  while (!(await moved())) {
    if (Date.now() > deadline) throw new Error("the moves did not reach the service");
    await new Promise((resolve) => setTimeout(resolve, 200));
  }

  await session.executeScript("location.reload();");
  await waitForCardIn(session, "Done", "Write the brief", 20000);
  await waitForCardIn(session, "To Do", "Review landing copy");
  assert.deepEqual((await columnTitles(session, "In Progress")) ?? [], []);
});
