// Live updates in the real desktop host. The host opens the service's event stream with its own
// transport and cookie jar and hands each event to the page, so a task created, renamed and
// completed in a browser on the same account shows in the host's window within a second, without
// a reload. When the service restarts, the host's stream ends, is opened again once the service
// is back, and the resync brings in what was written meanwhile.
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { rm } from "node:fs/promises";
import { launchChromium } from "../lib/chromium.mjs";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { CLIENT_DIST, SERVER_BINARY, startService } from "../lib/service.mjs";
import { freePort } from "../lib/webdriver.mjs";
import { logInThroughScreen, uniqueEmail, waitForFrame } from "./auth-host-steps.mjs";
import { PASSWORD, api, quickAdd, row, signUp } from "./list-steps.mjs";

const available = () =>
  hostAvailable() && existsSync(SERVER_BINARY) && existsSync(`${CLIENT_DIST}/index.html`);
const skip = available() ? false : "the host, the service or the interface is not built";
const SECOND = 1000;

let service;
let host;
let browser;

before(async () => {
  if (skip) return;
  // A fixed port, so that the restarted service is where the host looks for it.
  const port = await freePort();
  service = await startService({ args: ["--listen", `127.0.0.1:${port}`] });
});

after(async () => {
  await browser?.close();
  await host?.stop();
  const dataDir = service?.dataDir;
  await service?.stop();
  if (dataDir) await rm(dataDir, { recursive: true, force: true });
});

/** Waits (polling the window) until the open list shows, or no longer shows, `title`. */
function hostRow(session, title, { shown = true, timeoutMs = 5 * SECOND } = {}) {
  return session.waitFor(
    `const has = [...document.querySelectorAll(".frame-view:not([hidden]) .lv-row .lv-title__text")]
       .some((t) => t.textContent === arguments[0]);
     return has === arguments[1];`,
    { args: [title, shown], timeoutMs, intervalMs: 10 },
  );
}

/** Records, in the page, what the host says about its event streams. */
function listenToTheHost(session) {
  return session.executeScript(
    `window.__streamHeard = [];
     window.__TUVO_HOST__.listen("event_stream", (m) =>
       window.__streamHeard.push({ stream: m.stream, type: m.type, status: m.status ?? null }));
     window.__liveJourneyMark = true;
     return typeof window.__TUVO_HOST__.listen;`,
  );
}

const heard = (session) => session.executeScript("return window.__streamHeard;");

test(
  "the host hears a browser's changes at once, and its stream comes back after a service restart",
  { skip },
  async () => {
    const email = uniqueEmail("live-host");
    browser = await launchChromium();
    const writer = browser.page;
    await signUp(writer, service.origin, email);
    const list = await api(writer, "POST", "/lists", { name: "Shared" });
    await api(writer, "POST", "/tasks", { title: "From before", listId: list.id });

    host = await launchHost({ serviceOrigin: service.origin });
    const session = host.session;
    await logInThroughScreen(session, email, PASSWORD);
    await waitForFrame(session);
    await session.executeScript(
      `history.pushState({}, "", "/lists/" + arguments[0]);
       dispatchEvent(new PopStateEvent("popstate"));`,
      [list.id],
    );
    await hostRow(session, "From before", { timeoutMs: 20 * SECOND });
    assert.equal(await listenToTheHost(session), "function", "the host carries the stream");
    await writer.goto(`${service.origin}/lists/${list.id}`);
    await row(writer, "From before").waitFor();

    const timed = async (change, shown) => {
      const started = Date.now();
      await change();
      await shown();
      return Date.now() - started;
    };
    const created = await timed(
      () => quickAdd(writer, "Call the plumber"),
      () => hostRow(session, "Call the plumber"),
    );
    assert.ok(created < SECOND, `the new task showed in the host in ${created} ms`);

    const renamed = await timed(
      async () => {
        await writer.locator(".lv-title__text", { hasText: /^Call the plumber$/ }).click();
        const field = writer.getByRole("textbox", { name: "Task title" });
        await field.fill("Call the electrician");
        await field.press("Enter");
        await row(writer, "Call the electrician").waitFor();
      },
      () => hostRow(session, "Call the electrician"),
    );
    assert.ok(renamed < SECOND, `the rename showed in the host in ${renamed} ms`);

    const completed = await timed(
      () =>
        row(writer, "Call the electrician")
          .getByRole("button", { name: "Mark as complete" })
          .click(),
      () => hostRow(session, "Call the electrician", { shown: false }),
    );
    assert.ok(completed < SECOND, `the completion showed in the host in ${completed} ms`);

    // The service restarts on the same port and data; a task is written as soon as it is back,
    // perhaps before the host's stream is open again: the resync on reopening brings it in.
    const before = await heard(session);
    await service.restart();
    await api(writer, "POST", "/tasks", { title: "Written after the restart", listId: list.id });
    await hostRow(session, "Written after the restart", { timeoutMs: 40 * SECOND });

    const after = (await heard(session)).slice(before.length);
    const closed = after.findIndex((m) => m.type === "closed");
    assert.ok(closed >= 0, `the old stream ended: ${JSON.stringify(after)}`);
    const reopened = after.slice(closed).find((m) => m.type === "open");
    assert.ok(reopened, `a new stream opened: ${JSON.stringify(after)}`);
    assert.notEqual(reopened.stream, after[closed].stream);

    // And it carries events again.
    const again = await timed(
      () => quickAdd(writer, "Heard again"),
      () => hostRow(session, "Heard again"),
    );
    assert.ok(again < SECOND, `after the restart a new task showed in ${again} ms`);
    assert.equal(
      await session.executeScript("return window.__liveJourneyMark === true;"),
      true,
      "the host's page was never reloaded",
    );
  },
);
