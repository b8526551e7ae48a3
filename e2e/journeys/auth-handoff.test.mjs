// The handoff page "/desktop-auth" in Chromium (standing in for the system browser), served by
// the real service with Google and Apple configured. The providers' libraries are replaced by
// stubs served in their place, and a listener on the loopback address plays the host: the page
// must finish there exactly once, with the token (and Apple's name) or the error, echoing the
// host's state.
import { after, before, beforeEach, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { createServer } from "node:http";
import { launchChromium } from "../lib/chromium.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";

const skip = existsSync(SERVER_BINARY) ? false : "tuvo-server is not built";

const GOOGLE_STUB = `
  window.google = { accounts: { id: {
    initialize(options) { window.__googleOptions = options; },
    renderButton(parent, options) {
      window.__googleButton = options;
      const button = document.createElement("button");
      button.textContent = "Google stub";
      button.onclick = () => window.__googleOptions.callback({ credential: "google-token" });
      parent.appendChild(button);
    },
  } } };`;

const appleStub = (outcome) => `
  window.AppleID = { auth: {
    init(options) { window.__appleOptions = options; },
    signIn() { return ${outcome}; },
  } };`;

let service;
let browser;
let listener;
let port;
const callbacks = [];

before(async () => {
  if (skip) return;
  service = await startService({
    web: process.env.TUVO_E2E_WEB || undefined,
    env: { TUVO_GOOGLE_CLIENT_ID: "google-web-id", TUVO_APPLE_CLIENT_ID: "apple-service-id" },
  });
  browser = await launchChromium();
  listener = createServer((request, response) => {
    callbacks.push(request.url);
    response.writeHead(200, { "content-type": "text/html" });
    response.end("<h2>Signed in</h2>");
  });
  await new Promise((resolve) => listener.listen(0, "127.0.0.1", resolve));
  port = listener.address().port;
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await new Promise((resolve) => (listener ? listener.close(resolve) : resolve()));
});

beforeEach(async () => {
  callbacks.length = 0;
  await browser?.page.unrouteAll({ behavior: "ignoreErrors" });
});

async function serveLibrary(page, pattern, body) {
  await page.route(pattern, (route) =>
    body === null
      ? route.abort()
      : route.fulfill({ status: 200, contentType: "text/javascript", body }),
  );
}

async function handoff(page, provider) {
  await page.goto(`${service.origin}/desktop-auth?provider=${provider}&port=${port}&state=s3cr3t`);
}

async function finished(page) {
  await page.waitForURL(`http://127.0.0.1:${port}/**`);
  await page.waitForTimeout(300);
  assert.equal(callbacks.length, 1, callbacks.join("\n"));
  return new URL(callbacks[0], `http://127.0.0.1:${port}`).searchParams;
}

test("Google: the provider's button with the web client id; the token goes to the app", { skip }, async () => {
  const { page } = browser;
  await serveLibrary(page, "https://accounts.google.com/gsi/client", GOOGLE_STUB);
  await handoff(page, "google");
  await page.getByRole("heading", { name: "Continue with Google" }).waitFor();
  await page.getByText("Finish signing in below, then return to the Tuvo app.").waitFor();
  await page.getByRole("button", { name: "Google stub" }).waitFor();
  assert.equal(await page.evaluate(() => window.__googleOptions.client_id), "google-web-id");
  assert.deepEqual(await page.evaluate(() => window.__googleButton), {
    type: "standard",
    theme: "outline",
    size: "large",
    shape: "pill",
    text: "continue_with",
    logo_alignment: "center",
    width: 280,
  });
  await page.getByRole("button", { name: "Google stub" }).click();
  const query = await finished(page);
  assert.deepEqual(Object.fromEntries(query), { id_token: "google-token", state: "s3cr3t" });
});

test("Google: a library that cannot load is reported to the app", { skip }, async () => {
  const { page } = browser;
  await serveLibrary(page, "https://accounts.google.com/gsi/client", null);
  await handoff(page, "google");
  const query = await finished(page);
  assert.deepEqual(Object.fromEntries(query), {
    error: "Google sign-in is unavailable right now.",
    state: "s3cr3t",
  });
});

test("Apple: the popup flow; the name is passed on with the token", { skip }, async () => {
  const { page } = browser;
  await serveLibrary(
    page,
    "https://appleid.cdn-apple.com/**",
    appleStub(`Promise.resolve({ authorization: { id_token: "apple-token" },
                                 user: { name: { firstName: "Ada", lastName: "Lovelace" } } })`),
  );
  await handoff(page, "apple");
  await page.getByRole("heading", { name: "Continue with Apple" }).waitFor();
  await page.getByRole("button", { name: "Continue with Apple" }).click();
  const query = await finished(page);
  assert.deepEqual(Object.fromEntries(query), {
    id_token: "apple-token",
    name: "Ada Lovelace",
    state: "s3cr3t",
  });
  assert.equal(callbacks[0].includes("name=Ada+Lovelace"), true, "form encoding");
});

test("Apple: a dismissed popup finishes with error=cancelled", { skip }, async () => {
  const { page } = browser;
  await serveLibrary(
    page,
    "https://appleid.cdn-apple.com/**",
    appleStub(`Promise.reject({ error: "popup_closed_by_user" })`),
  );
  await handoff(page, "apple");
  await page.getByRole("button", { name: "Continue with Apple" }).click();
  const query = await finished(page);
  assert.deepEqual(Object.fromEntries(query), { error: "cancelled", state: "s3cr3t" });
});
