// Two instances of the service on one PostgreSQL database, as behind a load balancer: a browser
// signed in through instance A stays signed in when the same account works through instance B,
// hears through its event stream (within a second) of a task created through B, finds the task
// on A, and is signed out on A as soon as its session is signed out through B.
//
// The page opens a stream of its own on /api/events with EventSource (beside the interface's) and
// keeps what it hears in `window.heard`.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { after, before, test } from "node:test";

import { launchChromium, saveScreenshot, settled } from "../lib/chromium.mjs";
import { startPostgres } from "../lib/postgres.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";
import { PASSWORD, row, signUp, uniqueEmail } from "./list-steps.mjs";

const CLIENT_B = "journey-instance-b";

let pg;
let a;
let b;
let browser;

const skip = () => (existsSync(SERVER_BINARY) ? false : "tuvo-server is not built");

before(async () => {
  if (skip()) return;
  pg = await startPostgres();
  a = await startService({ args: ["--database", pg.url] });
  b = await startService({ args: ["--database", pg.url] });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  assert.equal(await b?.stop(), 0, "B stops cleanly");
  assert.equal(await a?.stop(), 0, "A stops cleanly");
  await pg?.stop();
});

/** A JSON request to instance B with the given session cookie, as client CLIENT_B. */
async function onB(method, path, cookie, body) {
  const response = await fetch(`${b.origin}/api${path}`, {
    method,
    headers: {
      cookie,
      "x-client-id": CLIENT_B,
      ...(body === undefined ? {} : { "content-type": "application/json" }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  return { status: response.status, json: text ? JSON.parse(text) : null };
}

/** Opens the event stream of the page's session on A and waits until it is open. */
async function listen(page) {
  await page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        window.heard = [];
        window.streamEnded = false;
        const stream = new EventSource("/api/events");
        window.stream = stream;
        stream.onmessage = (message) => window.heard.push(JSON.parse(message.data));
        // Once open, an error means the service ended the stream (the browser then retries).
        stream.onopen = () => {
          stream.onerror = () => {
            window.streamEnded = true;
          };
          resolve();
        };
        stream.onerror = () => reject(new Error("the event stream did not open"));
      }),
  );
}

test(
  "a browser on A hears of B's writes and is signed out through B",
  { skip: skip() },
  async () => {
    const { page, context } = browser;
    const email = uniqueEmail("ada");
    await signUp(page, a.origin, email);
    await listen(page);
    const [cookie] = await context.cookies(a.origin);
    const browserSession = `${cookie.name}=${cookie.value}`;

    // The same account through B, on another device: its own session.
    const login = await fetch(`${b.origin}/api/auth/login`, {
      method: "POST",
      headers: { "content-type": "application/json", "x-client-id": CLIENT_B },
      body: JSON.stringify({ email, password: PASSWORD }),
    });
    assert.equal(login.status, 200);
    const otherDevice = (login.headers.get("set-cookie") ?? "").split(";")[0];

    const errands = (await onB("POST", "/lists", otherDevice, { name: "Errands" })).json;
    const created = await onB("POST", "/tasks", otherDevice, {
      title: "Written through B",
      listId: errands.id,
    });
    assert.equal(created.status, 201);
    const written = Date.now();
    await page.waitForFunction(
      (origin) => window.heard.some((e) => e.scope === "tasks" && e.origin === origin),
      CLIENT_B,
      { timeout: 1000 },
    );
    const heardAfter = Date.now() - written;
    assert.ok(heardAfter < 1000, `heard within a second (${heardAfter} ms)`);

    // Still signed in on A, which shows the task B wrote.
    await page.goto(`${a.origin}/lists/${errands.id}`);
    await page.getByRole("heading", { name: "Errands", level: 1 }).waitFor();
    await row(page, "Written through B").waitFor();
    await settled(page);
    await saveScreenshot(page, "instances-browser-task-from-b");
    await listen(page);

    // The browser's own session, signed out through B.
    assert.equal((await onB("POST", "/auth/logout", browserSession)).status, 200);
    // A ends the session's stream at once; the page's next request is refused.
    await page.waitForFunction(() => window.streamEnded, null, {
      timeout: 3000,
    });
    const me = await page.evaluate(async () => (await fetch("/api/auth/me")).status);
    assert.equal(me, 401, "A no longer knows the session");
    await page.reload();
    await page.getByRole("heading", { name: /Get your day/ }).waitFor();
    assert.equal((await onB("GET", "/auth/me", otherDevice)).status, 200, "the other device stays");
  },
);
