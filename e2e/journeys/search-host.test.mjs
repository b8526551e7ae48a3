// Search and the keyboard in the real desktop host (WebKitWebDriver): Ctrl+K opens the command
// palette from the dashboard and from inside a text field; typing finds a list, a task and a
// note, and Enter opens each. A shortcut rebound in the settings works at once, after the window
// is reloaded, after the host is started again, and in a second host (another device, its own
// data folder) signed in to the same account.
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
  logInThroughScreen,
  pressButton,
  typeInto,
  uniqueEmail,
  waitForFrame,
  waitForText,
} from "./auth-host-steps.mjs";

const available = () => hostAvailable() && existsSync(SERVER_BINARY);
const skip = available() ? false : "the host or the service is not built";

// WebDriver's key codes: Control stays held until the null key.
const CONTROL = "\uE009";
const RELEASE = "\uE000";
const ENTER = "\uE007";
const ARROW_DOWN = "\uE015";
const CTRL_K = `${CONTROL}k${RELEASE}`;

let dataHomes = [];
let service;
let hosts = [];

before(async () => {
  if (skip) return;
  dataHomes = [
    await mkdtemp(join(tmpdir(), "tuvo-search-host-")),
    await mkdtemp(join(tmpdir(), "tuvo-search-host-other-")),
  ];
});

after(async () => {
  for (const host of hosts) await host.stop();
  await service?.stop();
  if (service) await rm(service.dataDir, { recursive: true, force: true });
  for (const home of dataHomes) await rm(home, { recursive: true, force: true });
});

async function startHost(dataHome) {
  const host = await launchHost({ serviceOrigin: service.origin, dataHome });
  hosts.push(host);
  return host;
}

/** Sends keys to whatever has the focus (the page itself when nothing does). */
async function pressKeys(session, keys) {
  const target = await session.executeScript(
    "return document.activeElement && document.activeElement !== document.body;",
  );
  const element = await session.findCss(target ? ":focus" : "body");
  await session.sendKeys(element, keys);
}

const paletteOpen = (session) =>
  session.waitFor(
    `const box = document.querySelector('[role="dialog"][aria-label="Command palette"] input');
     return !!box && document.activeElement === box && box.value === "";`,
  );

/** The palette's rows as shown, and which one is highlighted. */
function paletteRows(session) {
  return session.executeScript(
    `const rows = [...document.querySelectorAll('[aria-label="Command palette"] [role="option"]')];
     return { names: rows.map((r) => r.textContent),
              at: rows.findIndex((r) => r.getAttribute("aria-selected") === "true") };`,
  );
}

/** Opens the palette with Ctrl+K, types `text`, moves to the row `name` and runs it. */
async function openFromPalette(session, text, name) {
  await pressKeys(session, CTRL_K);
  await paletteOpen(session);
  await pressKeys(session, text);
  await session.waitFor(
    `return [...document.querySelectorAll('[aria-label="Command palette"] [role="option"]')]
       .some((r) => r.textContent.startsWith(arguments[0]));`,
    { args: [name] },
  );
  const { names, at } = await paletteRows(session);
  const wanted = names.findIndex((n) => n.startsWith(name));
  const downs = (wanted - at + names.length) % names.length;
  if (downs > 0) await pressKeys(session, ARROW_DOWN.repeat(downs));
  const now = await paletteRows(session);
  assert.ok(now.names[now.at].startsWith(name), JSON.stringify(now));
  await pressKeys(session, ENTER);
  await session.waitFor('return !document.querySelector("[aria-label=\\"Command palette\\"]");');
}

/** A call through the interface's own request layer (the debug hook). */
function apiCall(session, method, ...args) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const [method, args] = [arguments[0], arguments[1]];
     window.__tuvoProtocol.api[method](...args).then(
       (value) => done({ value }), (error) => done({ error: String(error.message) }));`,
    [method, args],
  );
}

/** Waits until the service's copy of the settings has the rebound key (written 400 ms later). */
async function serviceHasKey(session, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const answer = await apiCall(session, "preferences");
    if (answer.value?.["tasklist:settings"]?.keyboardShortcuts?.["go-calendar"] === "y") return;
    if (Date.now() > deadline) throw new Error(`the service has ${JSON.stringify(answer)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

const path = (session) => session.executeScript("return location.pathname;");
const go = (session, to) =>
  session.executeScript(
    `history.pushState({}, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));`,
    [to],
  );
const waitForPath = (session, pathname) =>
  session.waitFor("return location.pathname === arguments[0];", { args: [pathname] });
const calendarKey = (session) =>
  session.executeScript(
    `return JSON.parse(localStorage.getItem("tasklist:settings") ?? "{}")
       .keyboardShortcuts?.["go-calendar"] ?? null;`,
  );

test("in the desktop host: the palette finds and opens; a rebound key follows the account", { skip }, async () => {
  service = await startService({ web: false });
  let host = await startHost(dataHomes[0]);
  let session = host.session;

  const email = uniqueEmail("search-host");
  await waitForText(session, "under control");
  await typeInto(session, 'input[name="email"]', email);
  await typeInto(session, 'input[name="password"]', PASSWORD);
  await pressButton(session, "Sign up");
  assert.equal(await waitForFrame(session), "/dashboard");
  await session.executeScript('localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();');
  await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");
  const list = (await apiCall(session, "createList", { name: "Quarterly planning" })).value;
  assert.ok(list?.id);
  const created = await apiCall(session, "createTask", {
    title: "Draft the quarterly report",
    listId: list.id,
  });
  assert.ok(created.value, JSON.stringify(created));
  const note = await apiCall(session, "createNote", {
    title: "Quarterly retro",
    content: "What went well",
  });
  assert.ok(note.value, JSON.stringify(note));

  // From the dashboard: the list.
  await openFromPalette(session, "quarterly", "Quarterly planning");
  await waitForPath(session, `/lists/${list.id}`);
  await session.waitFor(
    `return [...document.querySelectorAll("h1")].some((h) => h.textContent === "Quarterly planning");`,
  );

  // From inside the list's quick-add field: the task.
  await session.executeScript('document.querySelector(\'input[aria-label="Add a task"]\').focus();');
  await openFromPalette(session, "quarterly rep", "Draft the quarterly report");
  await session.waitFor('return !!document.querySelector(\'aside[aria-label="Task editor"]\');');
  assert.equal(
    await session.executeScript('return document.querySelector(\'input[aria-label="Add a task"]\').value;'),
    "",
  );

  // The note.
  await openFromPalette(session, "retro", "Quarterly retro");
  await waitForPath(session, "/notes");
  await session.waitFor(
    `const title = document.querySelector('input[aria-label="Title"]');
     return !!title && title.value === "Quarterly retro";`,
  );
  await saveArtifact("search-host-note", await session.screenshot());

  // Rebind "Go to Calendar" to y in the settings.
  await go(session, "/settings#shortcuts");
  await session.waitFor(
    `const rows = document.querySelectorAll(".ks-settings__row");
     return rows.length > 0 && rows[0].checkVisibility();`,
  );
  await session.executeScript(
    `const row = [...document.querySelectorAll(".ks-settings__row")]
       .find((r) => r.textContent.startsWith("Go to Calendar"));
     [...row.querySelectorAll("button")].find((b) => b.textContent === "Rebind").click();`,
  );
  await session.waitFor('return document.body.innerText.includes("Press a key…");');
  await pressKeys(session, "y");
  await session.waitFor(
    `const row = [...document.querySelectorAll(".ks-settings__row")]
       .find((r) => r.textContent.startsWith("Go to Calendar"));
     return row.querySelector("kbd").textContent === "Y";`,
  );
  assert.equal(await path(session), "/settings", "recording ran no shortcut");
  await saveArtifact("search-host-rebound", await session.screenshot());
  // It is on the service before the other device signs in.
  await serviceHasKey(session);
  await session.executeScript("document.activeElement?.blur();");
  await pressKeys(session, "y");
  await waitForPath(session, "/calendar");

  // After a reload of the window, and after the host is started again.
  await session.executeScript("location.reload();");
  await waitForFrame(session);
  await go(session, "/dashboard");
  await waitForPath(session, "/dashboard");
  await pressKeys(session, "y");
  await waitForPath(session, "/calendar");
  await host.close();
  host = await startHost(dataHomes[0]);
  session = host.session;
  await waitForFrame(session);
  await go(session, "/dashboard");
  await waitForPath(session, "/dashboard");
  await pressKeys(session, "y");
  await waitForPath(session, "/calendar");
  await host.close();

  // Another device: a host with its own data folder, signed in to the same account.
  const other = await startHost(dataHomes[1]);
  session = other.session;
  await logInThroughScreen(session, email);
  await waitForFrame(session);
  await session.waitFor(
    `return JSON.parse(localStorage.getItem("tasklist:settings") ?? "{}")
       .keyboardShortcuts?.["go-calendar"] === "y";`,
  );
  assert.equal(await calendarKey(session), "y");
  await go(session, "/dashboard");
  await waitForPath(session, "/dashboard");
  await pressKeys(session, "y");
  await waitForPath(session, "/calendar");
  await saveArtifact("search-host-second-device", await session.screenshot());
});
